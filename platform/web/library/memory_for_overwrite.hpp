#pragma once
// std::make_unique_for_overwrite for the web build (libc++ 14 lacks it),
// included before every source of that build (platform/web/CMakeLists.txt).
#include <cstddef>
#include <memory>
#include <type_traits>

namespace std {

template <class T>
    requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t count) {
    return unique_ptr<T>(new remove_extent_t<T>[count]);
}

}  // namespace std
