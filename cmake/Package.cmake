# The .deb: `cpack` in the build folder. Its library dependencies are read from the binary
# (dpkg-shlibdeps); the font and the GL drivers are not linked, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gunsim)
set(CPACK_PACKAGE_VENDOR "${GUNSIM_COMPANY_NAME}")
set(CPACK_PACKAGE_CONTACT "${GUNSIM_COMPANY_NAME} <games@gunsmith-games.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gun simulator game")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick one of seventeen guns and take it into the firing view, where it shoots at you.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://gunsmith-games.example/gunsim")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2_ttf, fontconfig and libpng are opened at run time, where the library scan does not see them
# (platform/sdl/LateLibraries.h).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, libsdl2-ttf-2.0-0 (>= 2.0.18), libfontconfig1, libpng16-16")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
