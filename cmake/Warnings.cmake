# Our own targets build with a wide set of warnings; third-party headers come in as system headers.
# The test command holds them as errors (GUNSIM_WERROR=ON) with both gcc and clang; someone building
# the game with another compiler version keeps a working build when it brings new warnings.
option(GUNSIM_WERROR "Treat compiler warnings in our own targets as errors" OFF)

function(gunsim_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough)
  if(GUNSIM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # With the optimizer on, GCC 12 reports these two from inside the standard library's inlined
  # strings and vectors (false positives); the Debug build, which CI runs, keeps them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-null-dereference -Wno-restrict>)
  endif()
endfunction()
