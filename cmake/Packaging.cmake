# scripts/package: one Debian package of the programs and their desktop files.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ardentry)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ardentry project")
set(CPACK_PACKAGE_CONTACT "The Ardentry project <ardentry@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of a game's image libraries and tables, sprite cropper")
# Lines of at most 80 characters, as the package tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Ardentry edits the client image libraries (.wil, .wix, .wis) of an online\n\
role-playing game and the server's Paradox tables; PellaryCropper crops sprite\n\
bitmaps. wiltool, dbtool and spritecrop do the same from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the programs link (Qt 6, SQLite, the C library with its iconv) are found by
# dpkg-shlibdeps; the platform plugin Qt loads at run time ships in libqt6gui6, among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (OK, Cancel, the file choosers) in Chinese are loaded from Qt's catalogues at
# run time, which no library links.
# The windows' Chinese labels need a CJK face: without one every one of them is boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
