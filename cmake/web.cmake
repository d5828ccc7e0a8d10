# Toolchain for the web page: Debian's emscripten (its own CMake platform
# file), the home platform/web, and the parts of the C++20 library that its
# libc++ 14 lacks (platform/web/library).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(KOBALT_HOME web CACHE STRING "The home the programs are built for: linux, dos or web" FORCE)

get_filename_component(kobalt_web_library ${CMAKE_CURRENT_LIST_DIR}/../platform/web/library ABSOLUTE)
# C++ exceptions carry the player's conditions and the viewer's stops.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -isystem ${kobalt_web_library} -include ${kobalt_web_library}/memory_for_overwrite.hpp")
# The build of the player with WebAssembly's 128-bit vectors, which the
# plain build makes beside itself (platform/web/programs): the same sources,
# the speaker engine's loops in vectors where the browser has them.
option(KOBALT_WEB_VECTORS "Build with WebAssembly's 128-bit vectors (-msimd128)" OFF)
if(KOBALT_WEB_VECTORS)
  string(APPEND CMAKE_CXX_FLAGS_INIT " -msimd128")
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
