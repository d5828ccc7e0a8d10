# The launcher and the viewer on DOS: the PC's text screen, keyboard and
# pauses (text_screen/), the near heap, DOS memory blocks, environment, load
# and execute, and the run-time error stop; KOBALT.EXE and KVIEW.EXE.
set(dos_home ${CMAKE_CURRENT_LIST_DIR}/..)

# The programs' screen over video memory and the BIOS.
add_library(platform_host_screen STATIC
  ${dos_home}/text_screen/open_host_screen.cpp
  ${dos_home}/text_screen/pc_screen.cpp
)
target_link_libraries(platform_host_screen PUBLIC platform_text_screen)

add_library(platform_dos_show STATIC
  ${dos_home}/services/console_input.cpp
  ${dos_home}/services/dos_memory.cpp
  ${dos_home}/services/load_and_execute.cpp
  ${dos_home}/services/process_environment.cpp
  ${dos_home}/services/runtime_error_output.cpp
  ${dos_home}/services/runtime_stop.cpp
  ${dos_home}/runtime/function_stubs.cpp
  ${dos_home}/runtime/near_heap.cpp
)
target_link_libraries(platform_dos_show PUBLIC platform_dos_services platform_dos_services_portable)

add_dos_program(KOBALT STACK unmeasured
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kobalt_main.cpp ${CMAKE_CURRENT_LIST_DIR}/dos_hand_off.cpp
  LIBRARIES launcher_logic platform_host_screen platform_dos_show)

# The viewer with its text on DOS: read once through its handle, its lines
# kept beyond the program's segment.
add_dos_program(KVIEW STACK unmeasured
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kview_main.cpp
    ${dos_home}/services/break_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/far_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/far_line_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_source_dos.cpp
  LIBRARIES viewer_logic platform_host_screen platform_dos_show)

# The DOS show folder, <build>/show: the launcher, the player under its
# stored name, the voice clip, the viewer and a short text in CR LF.
set(dos_show_dir ${CMAKE_BINARY_DIR}/show)
add_custom_target(dos_show_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dos_show_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bin/KOBALT.EXE ${dos_show_dir}/KOBALT.EXE
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bin/VORPA.EXE ${dos_show_dir}/KOBALT.OVR
  COMMAND ${CMAKE_COMMAND} -E copy ${KOBALT_CLIP_FILE} ${dos_show_dir}/KOBALT.DAT
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bin/KVIEW.EXE ${dos_show_dir}/KVIEW.EXE
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_LIST_DIR}/SHOW.TXT -DOUT=${dos_show_dir}/SHOW.TXT
          -P ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  DEPENDS KOBALT.elf KVIEW.elf VORPA.elf
  VERBATIM)
