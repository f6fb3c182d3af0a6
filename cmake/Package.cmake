# The Debian package: `cpack -G DEB` in the build directory (`make package`) packs what
# `cmake --install` puts in place, under /usr.
set(CPACK_PACKAGE_NAME abaquin)
set(CPACK_PACKAGE_VENDOR "Abaquin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "French desk calculator with unit conversion")
# Debian reads the description's lines as they stand: none may pass 79 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Abaquin is a desk calculator with a French interface: a keypad that\n\
evaluates strictly from left to right, an expression field that follows\n\
operator precedence and keeps a record of every calculation, percent, tax\n\
and financial keys, scientific functions, bases 2 to 16, four operating\n\
modes and unit conversion. abaquin-cli is the same calculator on the\n\
terminal.")
# Debian wants a maintainer; a distribution packing its own build names itself here.
if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "Abaquin developers <abaquin@users.noreply.github.com>")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The libraries the programs link come from dpkg-shlibdeps, so the versions follow the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ABAQUIN_WINDOW)
    # Qt loads its platform plugins at run time, where dpkg-shlibdeps cannot see them.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    # Without Qt's catalogues the window still works, with Qt's own texts (the file dialog, the
    # message boxes' buttons, the fields' menus) in English.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fonts-dejavu-core")
endif()
include(CPack)
