# `cpack` in a build folder makes a .deb of what Install.cmake installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME elevens)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "11-a-side 3D football match against the computer")
set(CPACK_PACKAGE_DESCRIPTION "Elevens is a 3D football game for one player: you steer one footballer
of your team while the other ten play on their own, against a computer side
of eleven. Keyboard, gamepad and touch controls; English, Hindi and Bangla.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ELEVENS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ELEVENS_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the shared libraries the programs actually link (dpkg-shlibdeps), plus what
# no link reveals: the fonts the labels are drawn with, the GL and EGL libraries SDL and
# libepoxy open while the game runs, and the packages of the libraries the game opens on
# first use (SDL, SDL_mixer, FreeType, HarfBuzz, Fontconfig, libcurl: cmake/Dependencies.cmake).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-ui-core, libgl1, libegl1${ELEVENS_DYN_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
