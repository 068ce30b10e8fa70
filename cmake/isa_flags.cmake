# Instruction-set flags go on the files of their level only, so that no code
# the scalar path runs is built for a newer processor.
# zodazi_isa_source(<file> [WIDE] <flag>...): WIDE for a level whose
# registers are wider than 16 bytes. GCC may spill YMM and ZMM registers
# with aligned moves into frames that Win64 aligns to 16 bytes only (the
# 32-bit entry points realign their callers' stacks to 16 bytes, and GCC
# realigns further itself there).
function(zodazi_isa_source file)
  cmake_parse_arguments(ISA "WIDE" "" "" ${ARGN})
  set(options ${ISA_UNPARSED_ARGUMENTS})
  if(ISA_WIDE AND WIN32)
    list(APPEND options -Wa,-muse-unaligned-vector-move)
  endif()
  set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
