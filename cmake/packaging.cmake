# What `cmake --install` puts where, and the packages that CPack makes of it: a .deb and a
# .tar.gz on Linux, a .zip from the Windows (MinGW-w64) build. scripts/package.sh builds all
# three and checks what they hold. The version of every file and package is the version of the
# project() line.
include(GNUInstallDirs)

# The manual pages take the version from the project.
set(VELTRIX_PROGRAMS veltrix veltrix-as veltrix-cc)
set(VELTRIX_MANUALS)
foreach(program ${VELTRIX_PROGRAMS})
  configure_file(${PROJECT_SOURCE_DIR}/doc/${program}.1.in ${PROJECT_BINARY_DIR}/${program}.1 @ONLY)
  list(APPEND VELTRIX_MANUALS ${PROJECT_BINARY_DIR}/${program}.1)
endforeach()
set(VELTRIX_MANUAL ${PROJECT_BINARY_DIR}/veltrix.1)

# What veltrix-cc needs beside it: the C library's headers and sources, and the C machine.
# See Note [where the library and the machine are].
macro(veltrix_install_c_machine share)
  install(DIRECTORY libc/include libc/src DESTINATION ${share}/libc)
  install(FILES machine/Kernel.Spin machine/float_cog.spin machine/README.md machine/FLOAT.md
          DESTINATION ${share}/machine)
endmacro()

if(WIN32)
  # The Windows archive is flat: the programs beside their README, licence, changelog and the
  # manual pages as plain text, which needs groff on the machine that builds it; the C
  # library and the C machine in share/veltrix/.
  install(TARGETS ${VELTRIX_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES README.md LICENSE CHANGELOG.md CONTRIBUTING.md DESTINATION .)
  # The README's links to the reference and the guides in doc/.
  install(DIRECTORY doc/ DESTINATION doc FILES_MATCHING PATTERN "*.md")
  install(DIRECTORY examples/ DESTINATION examples)
  veltrix_install_c_machine(share/veltrix)
  find_program(VELTRIX_GROFF groff)
  if(VELTRIX_GROFF)
    set(VELTRIX_MANUAL_TEXTS)
    foreach(program ${VELTRIX_PROGRAMS})
      set(text ${PROJECT_BINARY_DIR}/${program}.txt)
      add_custom_command(
        OUTPUT ${text}
        COMMAND ${CMAKE_COMMAND} -DGROFF=${VELTRIX_GROFF} -DMANUAL=${PROJECT_BINARY_DIR}/${program}.1
                -DTEXT=${text} -P ${PROJECT_SOURCE_DIR}/cmake/manual-text.cmake
        DEPENDS ${PROJECT_BINARY_DIR}/${program}.1 ${PROJECT_SOURCE_DIR}/cmake/manual-text.cmake
        COMMENT "The manual page of ${program} as text"
        VERBATIM)
      list(APPEND VELTRIX_MANUAL_TEXTS ${text})
    endforeach()
    add_custom_target(veltrix_manual_text ALL DEPENDS ${VELTRIX_MANUAL_TEXTS})
    install(FILES ${VELTRIX_MANUAL_TEXTS} DESTINATION .)
  else()
    message(WARNING "groff not found: the Windows archive will lack the manual pages as text")
  endif()
else()
  install(TARGETS ${VELTRIX_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VELTRIX_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE CHANGELOG.md CONTRIBUTING.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The README's links to the reference and the guides in doc/.
  install(DIRECTORY doc/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc FILES_MATCHING PATTERN "*.md")
  install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/veltrix/examples)
  veltrix_install_c_machine(${CMAKE_INSTALL_DATADIR}/veltrix)
  # bash-completion loads a command's completion from this folder by the command's name.
  install(FILES completion/veltrix.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME veltrix)
endif()

set(CPACK_PACKAGE_NAME veltrix)
set(CPACK_PACKAGE_VENDOR "the VELTRIX authors")
set(CPACK_PACKAGE_CONTACT "the VELTRIX authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "builds C programs for the Propeller: a C machine, its library, an assembler and a driver")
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
for the Parallax Propeller. veltrix-as assembles and links LCC's bytecode text into\n\
such a listing, and veltrix-cc runs the whole chain from C files to a Propeller binary\n\
with the C machine and its C library, or runs the binary on the spinsim emulator.")
  # The libraries the binary needs, from the binary itself (none when it is linked statically).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
