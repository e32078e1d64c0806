# The functions a frame of play runs, laid out side by side in the program.
#
# A frame of held fire runs some 220 of the game's own functions, about 65 KB of code, spread over
# a text of 1.9 MB: left where the linker puts them (by source file), they sit on 90 pages, and
# the frame's code and data together are a little over what the processor's second-level cache
# holds. Packed together, in the order of cmake/hot-functions.txt, they lie on some 35 pages and
# the frame misses that cache a fifth less often (bench/README.md). The list is made by
# scripts/hot-functions.sh from profiles of frames of play; a function it names that no longer
# exists is passed over, and one it does not name goes where it always went, so a list gone stale
# costs speed, never a build.
#
# Optimised builds only (a debug build is for stepping through), and only where gold, the linker
# that reads such a list, comes with the toolchain; elsewhere the build is as it was.

option(GUNSIM_HOT_ORDER "Lay out the frame's hot functions together (optimised builds, gold)" ON)

set(GUNSIM_HOT_ORDER_FILE "${CMAKE_CURRENT_LIST_DIR}/hot-functions.txt")
set(GUNSIM_HOT_ORDER_ACTIVE OFF)

if(GUNSIM_HOT_ORDER AND NOT EMSCRIPTEN AND NOT MSVC AND NOT APPLE AND NOT WIN32
   AND NOT GUNSIM_SANITIZE AND NOT GUNSIM_TSAN AND NOT GUNSIM_COVERAGE AND NOT GUNSIM_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND EXISTS "${GUNSIM_HOT_ORDER_FILE}")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=gold;-Wl,--section-ordering-file,${GUNSIM_HOT_ORDER_FILE}"
                    GUNSIM_HAVE_GOLD_ORDERING)
  if(GUNSIM_HAVE_GOLD_ORDERING)
    set(GUNSIM_HOT_ORDER_ACTIVE ON)
    # Each function in a section of its own, named after it, which is what the list names.
    add_compile_options(-ffunction-sections)
    add_link_options(-fuse-ld=gold "LINKER:--section-ordering-file,${GUNSIM_HOT_ORDER_FILE}")
  endif()
endif()

# Programs relink when the list changes (the compile flags do not depend on it).
function(gunsim_hot_order target)
  if(GUNSIM_HOT_ORDER_ACTIVE)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${GUNSIM_HOT_ORDER_FILE}")
  endif()
endfunction()
