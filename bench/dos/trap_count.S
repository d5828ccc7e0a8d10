// The single-step trap (INT 1) as a counter of executed instructions: with
// the trap flag set, the processor calls it after every instruction of the
// program (not inside interrupts and DOS calls, which clear the flag). When
// asked, it stops the count before the first OUT to port 61h, the engine's
// first speaker write: the work before a sound, without the sound.
    .code16
    .section .text.trap_count, "ax"
    .globl trap_count_step
trap_count_step:
    incl %cs:trap_steps
    cmpb $0, %cs:trap_stop_at_speaker
    je 2f
    pushw %bp
    movw %sp, %bp
    pushw %si
    pushw %ds
    ldsw 2(%bp), %si            // CS:IP of the next instruction
    cmpw $0x61E6, (%si)         // E6 61: out %al, $0x61
    popw %ds
    popw %si
    jne 1f
    decl %cs:trap_steps         // that write is the sound's, not the count's
    andw $0xFEFF, 6(%bp)        // the trap flag off in the flags that IRET takes back
    movb $0, %cs:trap_stop_at_speaker
1:  popw %bp
2:  iret

    .section .bss.trap_count, "aw", @nobits
    .globl trap_steps
    .globl trap_stop_at_speaker
    .p2align 2
trap_steps:
    .skip 4
trap_stop_at_speaker:
    .skip 1

    .section .note.GNU-stack, "", @progbits
