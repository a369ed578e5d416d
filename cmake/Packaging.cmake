# What a desktop and Debian expect around the program (PNG icons, AppStream
# data, manual pages, the doc folder), and the Debian package:
#   cpack --config <build>/CPackConfig.cmake -G DEB
# gives lexiquant_<version>_<arch>.deb in the working directory.

# Run by cpack after it has written the package (see the end of the file).
if(CPACK_PACKAGE_FILES)
  find_program(_dpkg_deb dpkg-deb REQUIRED)
  foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
      continue()
    endif()
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-scripts)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${_dpkg_deb} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
    execute_process(COMMAND ${_dpkg_deb} --root-owner-group -Zxz --build ${tree} ${deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
  endforeach()
  return()
endif()

set(_pkg_src ${PROJECT_SOURCE_DIR}/data)
set(_pkg_doc ${CMAKE_INSTALL_DATADIR}/doc/lexiquant)

# The changelog and the AppStream release must name the version being built.
file(STRINGS ${_pkg_src}/package/changelog _pkg_top LIMIT_COUNT 1)
if(NOT _pkg_top MATCHES "^lexiquant \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/package/changelog: the first entry is not for version ${PROJECT_VERSION}: ${_pkg_top}")
endif()
file(STRINGS ${_pkg_src}/${LEXIQUANT_APP_ID}.metainfo.xml _pkg_release REGEX "<release " LIMIT_COUNT 1)
if(NOT _pkg_release MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "data/${LEXIQUANT_APP_ID}.metainfo.xml: the newest release is not ${PROJECT_VERSION}: ${_pkg_release}")
endif()

install(FILES ${_pkg_src}/${LEXIQUANT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${_pkg_src}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png")
install(FILES ${_pkg_src}/package/copyright DESTINATION ${_pkg_doc})

# Debian wants manual pages and changelogs gzipped at the highest level and
# without a time stamp (-n), so that a rebuild gives the same bytes.
set(_pkg_man ${_pkg_src}/man/lexiquant.1 ${_pkg_src}/man/lexiquant-bank.1 ${_pkg_src}/man/lexiquant-journal.1)
find_program(LEXIQUANT_GZIP gzip)
if(LEXIQUANT_GZIP)
  set(_pkg_gz_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
  set(_pkg_gz)
  foreach(source ${_pkg_man} ${_pkg_src}/package/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${_pkg_gz_dir}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${_pkg_gz_dir}/${name}
      COMMAND ${LEXIQUANT_GZIP} -9nf ${_pkg_gz_dir}/${name}
      DEPENDS ${source} VERBATIM)
    list(APPEND _pkg_gz ${_pkg_gz_dir}/${name}.gz)
  endforeach()
  add_custom_target(lexiquant_package_docs ALL DEPENDS ${_pkg_gz})
  list(FILTER _pkg_gz INCLUDE REGEX "\\.1\\.gz$")
  install(FILES ${_pkg_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${_pkg_gz_dir}/changelog.gz DESTINATION ${_pkg_doc})
else()
  install(FILES ${_pkg_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${_pkg_src}/package/changelog DESTINATION ${_pkg_doc})
endif()

set(CPACK_PACKAGE_NAME lexiquant)
set(CPACK_PACKAGE_VENDOR "The Lexiquant developers")
# No public address yet; .invalid says so rather than inventing one.
set(LEXIQUANT_MAINTAINER "The Lexiquant developers <developers@lexiquant.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${LEXIQUANT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grammar and vocabulary practice for TOEFL and TOEIC")
set(CPACK_PACKAGE_DESCRIPTION "Lexiquant is a desktop practice program for learners of English who
prepare for the TOEFL and TOEIC examinations. The grammar and reading
section asks whether a sentence is correct, incorrect or uncertain, and
explains each error; the vocabulary section asks for the antonym or synonym
of a word among five candidates, and its review gives the words' meanings.
A run has 1 to 50 questions under a section clock, is scored at the end,
and its errors can be reviewed; the summaries and the review read the
sentences and the words aloud. Mock TOEFL and TOEIC tests take three timed
sections in turn and report each one and the whole test.

Every run that reaches its results is kept in a journal on the learner's
machine. Its progress screen shows the scores over time, the weakest error
types, the words missed most often and every question missed, and asks the
missed questions again until each has been answered right twice in a row;
lexiquant-journal exports the journal as CSV and deletes it. Every answer
can be given from the keyboard, and a screen reader says each question and
result.

The package also holds lexiquant-bank, which builds the question banks
from CSV files, checks them and dumps them.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the screens are laid out for Liberation's metrics,
# and without it fontconfig would pick a wider font; the journal needs Qt
# SQL's SQLite driver, a plugin that no library links; Flite (which the
# speech module links) reads aloud offline, speech-dispatcher's voices when
# its server runs, through Qt's plugin for it. The progress screen's charts
# module needs Qt Charts: shlibdeps finds it in the module, which is in the
# package, so it is not named again here (scripts/package checks it is
# there, once).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-speech-speechd-plugin")
# CPack gives any package with a library under /usr/lib maintainer scripts
# that run ldconfig, and offers no switch against it. The sound and journal
# modules (and the charts module) are opened by their paths, never through the loader's cache, and a
# postrm would keep the package in dpkg's "config-files" state after removal; so cpack
# runs this file again once the package is written, to take them out.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_FILE})
if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
