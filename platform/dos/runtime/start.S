// Start-up of a DOS program in the .COM layout: DOS has loaded the image at
// 100h with CS = DS = ES = SS = the program segment prefix and SP near the
// top of the 64 KB segment. The compiler's -m16 code is 32-bit code with
// size prefixes, so it computes addresses in 32-bit registers: their upper
// halves must be zero before any C++ runs.
    .code16gcc
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movzwl %sp, %esp
    xorl %ebp, %ebp
    // .bss is not in the file: clear it.
    movl $__bss_start, %edi
    movl $__bss_end, %ecx
    subl %edi, %ecx
    xorl %eax, %eax
    addr32 rep stosb
    calll dos_paint_stack
    calll main
    pushl %eax
    calll dos_exit

// INT 1Bh, called by the BIOS keyboard handler on Ctrl-Break: notes it for
// the program's next poll. DS may be anyone's here, hence the CS override.
    .code16
    .globl dos_break_interrupt
dos_break_interrupt:
    movb $1, %cs:dos_break_pressed
    iret

// INT 23h, called by DOS when it sees Ctrl-C or Ctrl-Break during one of its
// calls: the program ends through its own exit path with the break code.
    .globl dos_break_by_dos
dos_break_by_dos:
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    cld
    .code16gcc
    movzwl %sp, %esp
    calll dos_end_on_break

    .section .note.GNU-stack, "", @progbits
