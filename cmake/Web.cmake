# The wasm build (emcmake): the libraries come from scripts/web-libs.sh's prefix, header-only
# ones from the system, and the toolchain's C++ library gaps are filled from platform/web/include.
set(GUNSIM_WEB_PREFIX "" CACHE PATH "Install prefix of the wasm libraries (scripts/web-libs.sh)")
if(NOT EXISTS "${GUNSIM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GUNSIM_WEB_PREFIX must name the prefix that scripts/web-libs.sh printed")
endif()

# The page carries its font at the path the desktop's Debian package has it.
set(GUNSIM_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/include)

# glm and stb are header-only; only their own folders join the include path, never the host's
# /usr/include.
set(GUNSIM_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${GUNSIM_WEB_HEADERS})
file(CREATE_LINK /usr/include/glm ${GUNSIM_WEB_HEADERS}/glm SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${GUNSIM_WEB_HEADERS}/stb SYMBOLIC)
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${GUNSIM_WEB_HEADERS})

# FindBullet takes these as found.
set(BULLET_INCLUDE_DIR ${GUNSIM_WEB_PREFIX}/include/bullet CACHE PATH "" FORCE)
foreach(part DYNAMICS:BulletDynamics COLLISION:BulletCollision MATH:LinearMath
    SOFTBODY:BulletSoftBody)
  string(REPLACE ":" ";" part ${part})
  list(GET part 0 var)
  list(GET part 1 lib)
  set(BULLET_${var}_LIBRARY ${GUNSIM_WEB_PREFIX}/lib/lib${lib}.a CACHE FILEPATH "" FORCE)
endforeach()

# EM_ASM's JavaScript names its arguments $0, $1, ...
function(gunsim_warnings target)
  _gunsim_warnings(${target})
  target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
endfunction()

# SDL2 and SDL2_ttf (over freetype), static. The sound is mixed by the game itself on SDL's
# audio device, as on the desktop.
add_library(gunsim_web_sdl INTERFACE)
target_include_directories(gunsim_web_sdl SYSTEM INTERFACE ${GUNSIM_WEB_PREFIX}/include
  ${GUNSIM_WEB_PREFIX}/include/SDL2)
target_link_libraries(gunsim_web_sdl INTERFACE ${GUNSIM_WEB_PREFIX}/lib/libSDL2_ttf.a
  ${GUNSIM_WEB_PREFIX}/lib/libfreetype.a ${GUNSIM_WEB_PREFIX}/lib/libSDL2.a)

# Tests, benchmarks and fuzzers run natively; the wasm build is the game only.
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
