# The launcher and the viewer on DOS: the PC's text screen, keyboard and
# pauses (pc_screen), the near heap, DOS memory blocks, environment, load
# and execute, and the run-time error stop; KOBALT.EXE and KVIEW.EXE.

# The shared text screen's logic, over video memory and the BIOS.
add_library(platform_screen STATIC
  ${PROJECT_SOURCE_DIR}/platform/screen/console.cpp
  ${PROJECT_SOURCE_DIR}/platform/screen/text_screen.cpp
  ${PROJECT_SOURCE_DIR}/platform/screen/video_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_host_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pc_screen.cpp
)
target_include_directories(platform_screen PUBLIC ${PROJECT_SOURCE_DIR})

add_library(platform_dos_show STATIC
  ${PROJECT_SOURCE_DIR}/platform/dos/environment.cpp
  ${PROJECT_SOURCE_DIR}/platform/dos/runtime_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dos_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/load_and_execute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime_error_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime_stop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/function_stubs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/near_heap.cpp
)
target_link_libraries(platform_dos_show PUBLIC platform_dos)

add_dos_program(KOBALT STACK unmeasured
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kobalt_main.cpp ${CMAKE_CURRENT_LIST_DIR}/dos_hand_off.cpp
  LIBRARIES launcher_logic platform_screen platform_dos_show)

# The viewer with its text on DOS: read once through its handle, its lines
# kept beyond the program's segment.
add_dos_program(KVIEW STACK unmeasured
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kview_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/break_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/far_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/far_line_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_source_dos.cpp
  LIBRARIES viewer_logic platform_screen platform_dos_show)

# The DOS show folder, <build>/show: the launcher, the player under its
# stored name, the voice clip, the viewer and a short text in CR LF.
set(dos_show_dir ${CMAKE_BINARY_DIR}/show)
add_custom_target(dos_show_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dos_show_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bin/KOBALT.EXE ${dos_show_dir}/KOBALT.EXE
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bin/VORPA.EXE ${dos_show_dir}/KOBALT.OVR
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/launcher/KOBALT.DAT ${dos_show_dir}/KOBALT.DAT
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bin/KVIEW.EXE ${dos_show_dir}/KVIEW.EXE
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_LIST_DIR}/SHOW.TXT -DOUT=${dos_show_dir}/SHOW.TXT
          -P ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  DEPENDS KOBALT.elf KVIEW.elf VORPA.elf
  VERBATIM)
