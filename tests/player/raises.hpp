#pragma once
#include <gtest/gtest.h>

#include "player/conditions.hpp"

// Runs `f` and returns the condition it raised, or nullptr.
template <class F>
const conditions::Condition* raised_by(F&& f) {
    try {
        f();
    } catch (const conditions::Raised& r) {
        return r.condition;
    }
    return nullptr;
}

#define EXPECT_RAISES(condition, ...) EXPECT_EQ(raised_by([&] { __VA_ARGS__; }), &(condition))
