# The Debian package that scripts/package builds with CPack from the install
# rules: what a Debian package carries besides them (the man pages gzipped,
# the copyright file, the changelog) and its control fields. Included by
# CMakeLists.txt with TAVO_DEBIAN_PACKAGE.

find_program(GZIP_EXECUTABLE gzip REQUIRED)

set(TAVO_PACKAGE_MAINTAINER "" CACHE STRING
  "The package's maintainer, \"Name <address>\" (scripts/package sets it)")
if(NOT TAVO_PACKAGE_MAINTAINER)
  message(FATAL_ERROR "TAVO_DEBIAN_PACKAGE needs TAVO_PACKAGE_MAINTAINER")
endif()
# Our licence: the text of LICENSE at the top of the tree under the short
# name TAVO_LICENSE, where there is such a file.
set(TAVO_LICENSE "" CACHE STRING
  "Short name of TAVO's licence in the copyright file (with LICENSE)")
set(TAVO_LICENSE_FILE "${CMAKE_SOURCE_DIR}/LICENSE" CACHE FILEPATH
  "The text of TAVO's licence")
# The licences of the npm libraries bundled into fdcheck's page: paragraphs
# of the copyright file, kept with the page's sources.
set(TAVO_WEB_THIRD_PARTY "${CMAKE_SOURCE_DIR}/web/THIRD-PARTY" CACHE FILEPATH
  "Copyright paragraphs of the libraries bundled into fdcheck's page")

set(package_dir "${CMAKE_BINARY_DIR}/package")
set(package_files "")

# gzip -n keeps the name and time stamp out, so each build packs the same
# bytes.
function(tavo_gzip source output)
  add_custom_command(OUTPUT "${output}"
    COMMAND "${GZIP_EXECUTABLE}" -9 -n -c "${source}" > "${output}"
    DEPENDS "${source}" VERBATIM)
  set(package_files ${package_files} "${output}" PARENT_SCOPE)
endfunction()

foreach(program tavo BZK.EXE fdcty fdcheck)
  tavo_gzip("${CMAKE_SOURCE_DIR}/man/${program}.1"
    "${package_dir}/${program}.1.gz")
  install(FILES "${package_dir}/${program}.1.gz"
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(TAVO_COPYRIGHT_YEARS "" CACHE STRING
  "The years of TAVO's copyright, \"2026\" or \"2025-2026\" (scripts/package sets them from git)")
if(NOT TAVO_COPYRIGHT_YEARS)
  string(TIMESTAMP TAVO_COPYRIGHT_YEARS "%Y" UTC)
endif()

# The changelog's one entry is this version, dated by SOURCE_DATE_EPOCH
# where it is set (scripts/package sets the last commit's time).
string(TIMESTAMP TAVO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(package/changelog.in "${package_dir}/changelog" @ONLY)
tavo_gzip("${package_dir}/changelog" "${package_dir}/changelog.gz")
install(FILES "${package_dir}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file in Debian's machine-readable format: ours, and where the
# page is packed, the cty.dat it carries and the libraries bundled into it.
# A paragraph's continuation lines begin with a blank, an empty one is " .".
function(tavo_license_text file output)
  file(READ "${file}" text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  # Twice: of several empty lines in a row, one pass leaves every second.
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${output} " ${text}" PARENT_SCOPE)
endfunction()
if(EXISTS "${TAVO_LICENSE_FILE}")
  set(TAVO_LICENSE_NAME "${TAVO_LICENSE}")
  if(NOT TAVO_LICENSE_NAME)
    set(TAVO_LICENSE_NAME "other")
  endif()
  tavo_license_text("${TAVO_LICENSE_FILE}" TAVO_LICENSE_TEXT)
else()
  set(TAVO_LICENSE_NAME "not-stated")
  set(TAVO_LICENSE_TEXT
    " The TAVO developers have not stated a licence for TAVO. A LICENSE file at\n"
    " the top of the source tree takes this place in the copyright file.")
  string(JOIN "" TAVO_LICENSE_TEXT ${TAVO_LICENSE_TEXT})
endif()
set(TAVO_PAGE_COPYRIGHT "")
if(EXISTS "${TAVO_WEB_PAGE}")
  file(READ "${TAVO_WEB_PAGE}" page)
  string(FIND "${page}" "cty.dat" cty_dat)
  if(cty_dat GREATER -1)
    file(READ package/cty-dat-copyright cty_dat_copyright)
    string(REGEX REPLACE "\n+$" "" cty_dat_copyright "${cty_dat_copyright}")
    string(APPEND TAVO_PAGE_COPYRIGHT "\n\n${cty_dat_copyright}")
  endif()
  # --- Libraries bundled into fdcheck's page (npm) -------------------------
  # Their Files, Copyright and License paragraphs stand in
  # TAVO_WEB_THIRD_PARTY and are copied in as they are; without that file
  # the page bundles no library.
  if(EXISTS "${TAVO_WEB_THIRD_PARTY}")
    file(READ "${TAVO_WEB_THIRD_PARTY}" third_party)
    string(REGEX REPLACE "\n+$" "" third_party "${third_party}")
    string(APPEND TAVO_PAGE_COPYRIGHT "\n\n${third_party}")
  endif()
  # The page in the system's index of documentation.
  install(FILES package/doc-base-fdcheck
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc-base RENAME tavo-fdcheck)
endif()
configure_file(package/copyright.in "${package_dir}/copyright" @ONLY)
install(FILES "${package_dir}/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Tags of lintian that cannot apply to a package built outside Debian's
# archive, each with its reason.
if(EXISTS "${CMAKE_SOURCE_DIR}/package/lintian-overrides")
  install(FILES package/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tavo)
endif()

# fdcross's man page; the program's install rule stands in CMakeLists.txt.
tavo_gzip("${CMAKE_SOURCE_DIR}/man/fdcross.1" "${package_dir}/fdcross.1.gz")
install(FILES "${package_dir}/fdcross.1.gz"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(debian_package_files ALL DEPENDS ${package_files})

# Stripped as Debian's own tools strip: without the compilers' .comment
# section either.
set(programs tavo BZK.EXE fdcty fdcheck)
install(CODE "
  foreach(program ${programs})
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
install(CODE "
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/fdcross\"
    COMMAND_ERROR_IS_FATAL ANY)")

# The control fields. The dependencies are the libraries that the binaries
# link, by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS hamradio-files)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "scores IARU Region 1 Field Day logs and writes the entry's forms")
file(READ package/description CPACK_PACKAGE_DESCRIPTION)
if(EXISTS "${TAVO_WEB_PAGE}")
  file(READ package/description-page page_description)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\n${page_description}")
endif()
include(CPack)
