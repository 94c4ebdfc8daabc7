# The Debian package: `cpack -G DEB` in the build folder (scripts/build-deb.sh builds it with the
# network update check off, as a distribution's package wants).
set(CPACK_PACKAGE_NAME "kavelio")
set(CPACK_PACKAGE_VENDOR "Apps OVX")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Apps OVX <kavelio@apps-ovx.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.apps-ovx.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: Qt's French words, the sound and video plugins, a General MIDI
# sound font for the music.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "multimedia questionnaires and exams for teachers
Kavelio lets teachers and trainers write questionnaires with pictures,
sounds, music and videos, and give them as exams in six modes: open
answer, multiple choice, true or false, list choice, hangman and jumbled
letters. A questionnaire becomes a standalone exam program for pupils,
web pages, an XML file or a paper test with its answer key.
.
The package also holds Kavescore, which shows and exports the results,
Kavedock, Kavelio's icon in the notification area, and the update and
repair assistants. The user interface is in French.")
set(CPACK_GENERATOR "DEB")
include(CPack)
