# Where `cmake --install` puts things, below any prefix (DESTDIR honoured).
# bin/ holds the two commands a person types; the program folder holds the
# real kestra and the files it finds beside itself (movie, skin, splash,
# help) and the installer, which must stay off the PATH where it would hide
# the system's own install command. kestra finds its folder from its own
# path with symlinks resolved, so bin/kestra is a link into the folder.
include(GNUInstallDirs)
set(TONVALE_INSTALL_PROGRAM_DIR "lib/tonvale" CACHE STRING
    "The program folder below the prefix: kestra, its movie files and install")
# The desktop entry's id, also the base name of the metainfo and the icon.
set(TONVALE_DESKTOP_ID "org.tonvale.Converter")
