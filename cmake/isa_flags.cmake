# Instruction-set flags go on the files of their variant only, so that no
# code the scalar path runs is built for a newer processor.
function(zodazi_isa_sources)
  cmake_parse_arguments(ISA "" "" "SSE2;AVX2" ${ARGN})
  if(ISA_SSE2)
    set_source_files_properties(${ISA_SSE2} PROPERTIES COMPILE_OPTIONS "-msse2")
  endif()
  if(ISA_AVX2)
    set(avx2_options -mavx2)
    if(WIN32)
      # GCC may spill YMM registers with aligned moves into frames that Win64
      # aligns to 16 bytes only.
      list(APPEND avx2_options -Wa,-muse-unaligned-vector-move)
    endif()
    set_source_files_properties(${ISA_AVX2} PROPERTIES COMPILE_OPTIONS "${avx2_options}")
  endif()
endfunction()
