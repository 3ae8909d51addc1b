# Installation (`cmake --install`, into CMAKE_INSTALL_PREFIX) and the Debian package, into /usr
# (`cmake --build build --target package`): both programs, the desktop entry, its icon, the
# AppStream metainfo, a gzipped manual page for each program, the documents Debian asks for and
# the README under <prefix>/share/doc/drevanta.
set(DREVANTA_APP_ID io.github.drevanta.Drevanta)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The changelog and the metainfo name their release; a version bump must update both.
file(STRINGS ${packaging}/changelog changelog_head LIMIT_COUNT 1)
file(READ ${packaging}/${DREVANTA_APP_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
set(metainfo_version "${CMAKE_MATCH_1}")
if(NOT changelog_head MATCHES "^drevanta \\(${PROJECT_VERSION}\\) " OR
   NOT metainfo_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog and the metainfo's latest release must name version "
                      "${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/changelog
                                                               ${packaging}/${DREVANTA_APP_ID}.metainfo.xml)

# Debian wants manual pages and changelogs compressed, without a time stamp in the gzip header.
set(gzipped)
foreach(source doc/drevanta.1 doc/drevanta-cli.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${source} > ${output}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND gzipped ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${gzipped})

set(programs drevanta-cli)
if(TARGET drevanta)
  list(PREPEND programs drevanta)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/drevanta.1.gz ${CMAKE_BINARY_DIR}/packaging/drevanta-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/${DREVANTA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${DREVANTA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging}/${DREVANTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The README stays uncompressed: the About box and the window's link open it in a text viewer.
install(FILES ${packaging}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drevanta)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drevanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${DREVANTA_PACKAGE_PREFIX})
set(CPACK_PACKAGE_CONTACT "Drevanta maintainers <maintainers@users.noreply.c-seed-684554f8.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tester for USB flash drives and memory cards")
# The summary above is the first line; CPack indents the rest and turns the empty line into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Drevanta sweeps the whole raw device in 64 KiB blocks, writes a pattern that
encodes each block's address, reads it back and compares. Read and write
errors and comparison errors are shown on a device map and in a log; the
comparison errors show a counterfeit drive that lies about its size.

The package holds the window program drevanta and the console program
drevanta-cli. A test that writes erases everything stored on the drive.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/drevanta/drevanta)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Root opens a drive itself; a desktop user reaches it through udisks2, authorised by polkit.
# polkitd replaces policykit-1 from Debian 12 on; older releases only have the latter.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udisks2, polkitd | policykit-1")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
