# Toolchain for the DOS programs: the host's GCC making real-mode code for a
# 386 (-m16), freestanding, with the project's own start-up code, run-time
# helpers and linker script (platform/dos/runtime). Each program is one
# 64 KB segment in the .COM layout, stored under an .EXE name.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(KOBALT_HOME dos CACHE STRING "The home the programs are built for: linux, dos or web" FORCE)

set(kobalt_dos_flags
  "-m16 -march=i386 -mtune=i386 -ffreestanding -fno-pic -fno-pie -fno-stack-protector"
  " -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-exceptions"
  " -fno-builtin-exit -Os -ffunction-sections -fdata-sections")
string(CONCAT kobalt_dos_flags ${kobalt_dos_flags})
set(CMAKE_C_FLAGS_INIT "${kobalt_dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${kobalt_dos_flags} -fno-rtti -fno-use-cxa-atexit -fno-threadsafe-statics")
set(CMAKE_ASM_FLAGS_INIT "-m16")
# The compiler's own start files and libraries are 32-bit protected-mode code.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -nostartfiles -static -no-pie -Wl,-m,elf_i386 -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments")
set(CMAKE_C_STANDARD_LIBRARIES "")
set(CMAKE_CXX_STANDARD_LIBRARIES "")
# Try-compiles cannot link without the start-up code.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
