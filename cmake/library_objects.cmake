# The objects of the driver library, the same in every build. Under Wine a
# host loads and frees the DLL thousands of times, and the C++ runtime keeps
# something behind at every load: the exception personality brings in the
# runtime's emergency exception pool (allocated at load, never freed) and, on
# i686, the DWARF unwinder, whose registration at load takes a TLS index and
# two handles through the POSIX-thread runtime. Without exceptions and RTTI
# the objects need no part of that runtime; the DLL's link-map check keeps it
# so. Thread-safe static guards are left on: a function-local static with a
# computed value would link the runtime's guard and fail that check instead
# of silently losing its guard.
function(zodazi_library_objects target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
endfunction()
