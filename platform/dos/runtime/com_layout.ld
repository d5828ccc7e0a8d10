/* One 64 KB segment in the .COM layout: the image starts at 100h, right
   after the program segment prefix; the stack grows down from the top. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    /* The program segment prefix that DOS builds in front of the image. */
    __program_prefix = 0;
    . = 0x100;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* No C++ run-time calls constructors: every static must be constant-initialised. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "a static needs a constructor at run time")
    __image_end = .;
    .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.* COMMON) . = ALIGN(2); __bss_end = .; }
    /* 4 KB at least for the stack below the top. */
    ASSERT(__bss_end <= 0xF000, "code, data and stack do not fit one segment")
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*) *(.dtors*) }
}
