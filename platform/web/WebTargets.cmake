# The wasm build's programs, from app/: the page (the game in a browser, app/BrowserRunner) and
# the headless game for node, which plays replays as the desktop's headless game does.

# Debian's emscripten reads Debian's node modules (acorn) when it links with optimisation.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

target_sources(gunsim PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/BrowserRunner.cpp)
target_link_libraries(gunsim PRIVATE gunsim_platform_sdl)
target_compile_definitions(gunsim PRIVATE GUNSIM_HAVE_WINDOW=1
  GUNSIM_COMPANY_NAME="${GUNSIM_COMPANY_NAME}")
target_link_options(gunsim PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -lidbfs.js
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/web/library.js"
  "SHELL:--preload-file ${GUNSIM_WEB_FONT}@${GUNSIM_WEB_FONT}"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','addRunDependency','removeRunDependency']")
set_target_properties(gunsim PROPERTIES LINK_DEPENDS
  "${GUNSIM_WEB_FONT};${PROJECT_SOURCE_DIR}/platform/web/library.js")
configure_file(${PROJECT_SOURCE_DIR}/platform/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
  COPYONLY)

add_executable(gunsim-headless main.cpp)
target_link_libraries(gunsim-headless PRIVATE gunsim_app)
target_compile_definitions(gunsim-headless PRIVATE GUNSIM_VERSION="${PROJECT_VERSION}"
  GUNSIM_HAVE_WINDOW=0)
target_link_options(gunsim-headless PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/node-env.js")
set_property(TARGET gunsim-headless APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/web/node-env.js)
gunsim_warnings(gunsim-headless)
