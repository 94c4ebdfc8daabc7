# The suite installed as a Linux program: the program folder (the six programs side by side,
# the media module, the help pages, the examples, the web pictures and Kavelio's configuration),
# links to the programs in bin/, and what the desktop needs in share/.
include(GNUInstallDirs)

# Not under lib/: the packaging tools would run ldconfig for the media module, which is no
# shared library of the system but a module the programs load from their own folder.
set(KV_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/kavelio")
set(KV_INSTALL_SHARE "${CMAKE_BINARY_DIR}/install-share")
set(KV_PROGRAMS kavelio kavescore kavedock ovxupdate ovxrepair kavelio-cli)

install(TARGETS ${KV_PROGRAMS} kvsfx RUNTIME DESTINATION "${KV_PROGRAM_DIR}")
install(TARGETS kvmediaplayer LIBRARY DESTINATION "${KV_PROGRAM_DIR}")
install(DIRECTORY "${KV_SUITE_DIR}/aide" "${KV_SUITE_DIR}/Exemples" "${KV_SUITE_DIR}/images"
        DESTINATION "${KV_PROGRAM_DIR}")
install(FILES "${KV_SUITE_DIR}/kavelio.cfg" DESTINATION "${KV_PROGRAM_DIR}")

# The programs find each other by the folder their own file is in, which the kernel gives
# through the links.
file(RELATIVE_PATH KV_BIN_TO_PROGRAMS "/${CMAKE_INSTALL_BINDIR}" "/${KV_PROGRAM_DIR}")
foreach(program ${KV_PROGRAMS})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"${KV_BIN_TO_PROGRAMS}/${program}\"
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()

install(DIRECTORY "${KV_INSTALL_SHARE}/applications" "${KV_INSTALL_SHARE}/icons"
        "${KV_INSTALL_SHARE}/mime" DESTINATION "${CMAKE_INSTALL_DATADIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/resources/icons/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${CMAKE_SOURCE_DIR}/resources/install/org.kavelio.Kavelio.metainfo.xml"
              "${CMAKE_SOURCE_DIR}/resources/install/org.kavelio.Kavescore.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Debian's documentation: the copyright and the changelog, compressed as its policy wants.
# The package is native (its version has no Debian revision): its changelog is "changelog.gz".
set(KV_CHANGELOG "${CMAKE_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT "${KV_CHANGELOG}"
    COMMAND gzip -9n -c "${CMAKE_SOURCE_DIR}/resources/install/changelog" > "${KV_CHANGELOG}"
    DEPENDS "${CMAKE_SOURCE_DIR}/resources/install/changelog" VERBATIM)
add_custom_target(kv_changelog ALL DEPENDS "${KV_CHANGELOG}")
install(FILES "${CMAKE_SOURCE_DIR}/resources/install/copyright" "${KV_CHANGELOG}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/kavelio")
