# What `cmake --install` puts where, and the packages that CPack makes of it: a .deb and a
# .tar.gz on Linux, a .zip from the Windows (MinGW-w64) build. scripts/package.sh builds all
# three and checks what they hold. The version of every file and package is the version of the
# project() line.
include(GNUInstallDirs)

# The manual page takes the version from the project.
set(VELTRIX_MANUAL ${PROJECT_BINARY_DIR}/veltrix.1)
configure_file(${PROJECT_SOURCE_DIR}/doc/veltrix.1.in ${VELTRIX_MANUAL} @ONLY)

if(WIN32)
  # The Windows archive is flat: veltrix.exe beside its README, licence, changelog and the
  # manual page as plain text, which needs groff on the machine that builds it.
  install(TARGETS veltrix RUNTIME DESTINATION .)
  install(FILES README.md LICENSE CHANGELOG.md DESTINATION .)
  install(DIRECTORY examples/ DESTINATION examples)
  find_program(VELTRIX_GROFF groff)
  if(VELTRIX_GROFF)
    set(VELTRIX_MANUAL_TEXT ${PROJECT_BINARY_DIR}/veltrix.txt)
    add_custom_command(
      OUTPUT ${VELTRIX_MANUAL_TEXT}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${VELTRIX_GROFF} -DMANUAL=${VELTRIX_MANUAL}
              -DTEXT=${VELTRIX_MANUAL_TEXT} -P ${PROJECT_SOURCE_DIR}/cmake/manual-text.cmake
      DEPENDS ${VELTRIX_MANUAL} ${PROJECT_SOURCE_DIR}/cmake/manual-text.cmake
      COMMENT "The manual page as text"
      VERBATIM)
    add_custom_target(veltrix_manual_text ALL DEPENDS ${VELTRIX_MANUAL_TEXT})
    install(FILES ${VELTRIX_MANUAL_TEXT} DESTINATION .)
  else()
    message(WARNING "groff not found: the Windows archive will lack the manual page as text")
  endif()
else()
  install(TARGETS veltrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VELTRIX_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/veltrix/examples)
  # bash-completion loads a command's completion from this folder by the command's name.
  install(FILES completion/veltrix.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME veltrix)
endif()

set(CPACK_PACKAGE_NAME veltrix)
set(CPACK_PACKAGE_VENDOR "the VELTRIX authors")
set(CPACK_PACKAGE_CONTACT "the VELTRIX authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "turns the LCC listing of a C program and a kernel template into a Spin program")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# Every package holds the binary stripped, as `cmake --install --strip` installs it.
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build" "/\\\\.git")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The summary above is the description's first line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "VELTRIX reads the assembler listing NAME.Lst that an LCC compiler with a back end for a\n\
small virtual machine wrote for a C program, and a kernel template (a Spin object that\n\
holds the virtual machine in Propeller assembly), and writes NAME.Spin, one Spin program\n\
for the Parallax Propeller.")
  # The libraries the binary needs, from the binary itself (none when it is linked statically).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
