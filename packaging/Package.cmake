# `make package`: a Debian package of everything `cmake --install` lays out,
# installed under /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tonvale")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tonvale Converter developers")
set(CPACK_PACKAGE_CONTACT "The Tonvale Converter developers <packages@tonvale.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tonvale.org/")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio converter from WAV, FLAC, Ogg and more to MP3, and MPEG to WAV")
# The body only: CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tonvale Converter turns WAV, FLAC, AIFF, CAF, Wave64, RF64, Ogg Vorbis and
Opus files into MP3 files and MPEG audio files (MP3, MP2, MP1 and MPG) into
WAV files, one file or a whole batch at a time, with
live progress, cancel, MP3 presets and output beside each source or in one
folder.
.
The package holds the desktop program kestra and kestra-cli, the same
converter on the terminal.")

# The shared libraries come from dpkg-shlibdeps. The QML modules the movie
# imports at run time are no link dependencies, so they are named here; the
# Wayland platform plugin is what Debian's default desktop session uses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TONVALE_WITH_QT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtqml-models, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtquick-layouts")
  # python3-nautilus lets Nautilus show the shared "Convert to ....".
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, python3-nautilus")
endif()

include(CPack)
