# Instruction-set flags go on the files of their variant only, so that no
# code the scalar path runs is built for a newer processor.
function(zodazi_isa_sources)
  cmake_parse_arguments(ISA "" "" "SSE2;AVX2;AVX512" ${ARGN})
  # GCC may spill YMM and ZMM registers with aligned moves into frames that
  # Win64 aligns to 16 bytes only (the 32-bit entry points realign their
  # callers' stacks to 16 bytes, and GCC realigns further itself there).
  set(wide_vector_options)
  if(WIN32)
    list(APPEND wide_vector_options -Wa,-muse-unaligned-vector-move)
  endif()
  if(ISA_SSE2)
    set_source_files_properties(${ISA_SSE2} PROPERTIES COMPILE_OPTIONS "-msse2")
  endif()
  if(ISA_AVX2)
    set_source_files_properties(${ISA_AVX2} PROPERTIES COMPILE_OPTIONS "-mavx2;${wide_vector_options}")
  endif()
  if(ISA_AVX512)
    set_source_files_properties(${ISA_AVX512} PROPERTIES
      COMPILE_OPTIONS "-mavx2;-mavx512f;-mavx512bw;-mavx512vl;-mavx512vbmi;${wide_vector_options}")
  endif()
endfunction()
