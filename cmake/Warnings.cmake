# Our own targets build with warnings as errors; third-party headers come in as system headers.
function(gunsim_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough -Werror)
  # With the optimizer on, GCC 12 reports these two from inside the standard library's inlined
  # strings and vectors (false positives); the Debug build, which CI runs, keeps them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-null-dereference -Wno-restrict>)
  endif()
endfunction()
