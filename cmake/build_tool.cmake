# A tool that runs where the programs are built (a table maker, a font
# taker). In a cross build (DOS, the web page) the build machine's own
# compiler makes it. Sets, for every folder of the build:
#   <name>_command  the program, for add_custom_command's COMMAND;
#   <name>_depends  what a command that runs it depends on, for its DEPENDS.
#
#   add_build_tool(NAME SOURCE file.cpp [HOST_LIBRARIES -lz] [LIBRARIES target...])
#
# HOST_LIBRARIES are linker flags for the cross build's host compile;
# LIBRARIES are the targets the native build links instead.
function(add_build_tool name)
  cmake_parse_arguments(tool "" "SOURCE" "HOST_LIBRARIES;LIBRARIES" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    set(binary ${CMAKE_BINARY_DIR}/tools/${name})
    add_custom_command(
      OUTPUT ${binary}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools
      COMMAND c++ -std=c++20 -O1 -I${PROJECT_SOURCE_DIR} ${tool_SOURCE} -o ${binary} ${tool_HOST_LIBRARIES}
      DEPENDS ${tool_SOURCE}
      VERBATIM)
    # The target makes the tool before a command of another folder runs it.
    add_custom_target(${name} DEPENDS ${binary})
    set(${name}_command ${binary} CACHE INTERNAL "The build tool ${name}")
    set(${name}_depends ${name} ${binary} CACHE INTERNAL "What runs of the build tool ${name} depend on")
  else()
    add_executable(${name} ${tool_SOURCE})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    if(tool_LIBRARIES)
      target_link_libraries(${name} PRIVATE ${tool_LIBRARIES})
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
    set(${name}_command ${name} CACHE INTERNAL "The build tool ${name}")
    set(${name}_depends ${name} CACHE INTERNAL "What runs of the build tool ${name} depend on")
  endif()
endfunction()
