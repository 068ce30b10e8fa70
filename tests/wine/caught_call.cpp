#include "tests/wine/caught_call.h"

// Only access violations are caught, as a host that reports a faulting
// module and carries on does.
extern "C" LONG CaughtCallFilter(EXCEPTION_POINTERS* pointers, void*) {
    return pointers->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION ? EXCEPTION_EXECUTE_HANDLER
                                                                                   : EXCEPTION_CONTINUE_SEARCH;
}

#ifdef _WIN64
// The scope entry covers the call; its return address, the nop, lies inside
// the range, so the frame's handler is asked. The handler unwinds every
// frame below this one, then resumes at the target with this frame's
// registers.
__asm__(
    ".text\n"
    ".p2align 4\n"
    ".globl CaughtCall\n"
    ".def CaughtCall; .scl 2; .type 32; .endef\n"
    ".seh_proc CaughtCall\n"
    "CaughtCall:\n"
    "    subq $40, %rsp\n"
    "    .seh_stackalloc 40\n"
    "    .seh_endprologue\n"
    "    movq %rcx, %rax\n"
    "    movq %rdx, %rcx\n"
    ".LcaughtBegin:\n"
    "    callq *%rax\n"
    "    nop\n"
    ".LcaughtEnd:\n"
    "    xorl %eax, %eax\n"
    ".LcaughtReturn:\n"
    "    addq $40, %rsp\n"
    "    retq\n"
    ".LcaughtTarget:\n"
    "    movl $1, %eax\n"
    "    jmp .LcaughtReturn\n"
    "    .seh_handler __C_specific_handler, @except\n"
    "    .seh_handlerdata\n"
    "    .long 1\n"
    "    .rva .LcaughtBegin, .LcaughtEnd, CaughtCallFilter, .LcaughtTarget\n"
    "    .text\n"
    "    .seh_endproc\n");
#else
// A registration record on the stack, linked at fs:0 for the call: next,
// handler, and the frame pointer to come back with. The handler asks the
// filter, unwinds every record below its own with RtlUnwind (their handlers
// run with the unwinding flag), then resumes in this frame with the record
// at the top of the stack.
__asm__(
    ".text\n"
    ".p2align 4\n"
    ".globl _CaughtCall\n"
    "_CaughtCall:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    pushl %ebp\n"
    "    pushl $_CaughtCallHandler\n"
    "    pushl %fs:0\n"
    "    movl %esp, %fs:0\n"
    "    pushl 12(%ebp)\n"
    "    call *8(%ebp)\n"
    "    addl $4, %esp\n"
    "    xorl %eax, %eax\n"
    ".LcaughtUnlink:\n"
    "    movl (%esp), %ecx\n"
    "    movl %ecx, %fs:0\n"
    "    addl $12, %esp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n"
    "_CaughtCallHandler:\n"
    "    movl 4(%esp), %eax\n"
    // EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND: nothing to do on the way out.
    "    testl $6, 4(%eax)\n"
    "    jnz .LcaughtSearch\n"
    "    pushl 12(%esp)\n"
    "    pushl %eax\n"
    "    movl %esp, %ecx\n"
    "    pushl 16(%esp)\n"
    "    pushl %ecx\n"
    "    call _CaughtCallFilter\n"
    "    addl $16, %esp\n"
    "    cmpl $1, %eax\n"
    "    jne .LcaughtSearch\n"
    "    movl 8(%esp), %ebx\n"
    "    pushl $0\n"
    "    pushl 8(%esp)\n"
    "    pushl $.LcaughtUnwound\n"
    "    pushl %ebx\n"
    "    call _RtlUnwind@16\n"
    ".LcaughtUnwound:\n"
    "    movl %ebx, %esp\n"
    "    movl 8(%esp), %ebp\n"
    "    movl $1, %eax\n"
    "    jmp .LcaughtUnlink\n"
    ".LcaughtSearch:\n"
    "    movl $1, %eax\n"
    "    ret\n");
#endif
