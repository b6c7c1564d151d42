# The Windows packages, made by the target windows-packages: a portable zip of the programs and
# the README, which run from any folder the user can write and keep the phrase file beside
# them, and an installer made with NSIS, which installs them for every user below Program Files.
find_program(TARNEL_MAKENSIS makensis)
find_program(TARNEL_ZIP zip)
if(NOT TARNEL_MAKENSIS OR NOT TARNEL_ZIP)
  message(STATUS "makensis or zip not found: no Windows packages (tools/setup-debian installs them)")
  return()
endif()

set(programs tarnel-phrases)
set(start_program tarnel-phrases)
if(TARNEL_BUILD_EDITOR)
  list(PREPEND programs tarnel-demo)
  set(start_program tarnel-demo)
endif()

set(TARNEL_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(package_name TarnelDemoApp-${PROJECT_VERSION})
set(portable_zip ${TARNEL_PACKAGE_DIRECTORY}/${package_name}-portable.zip)
set(TARNEL_INSTALLER ${TARNEL_PACKAGE_DIRECTORY}/${package_name}-setup.exe)
set(TARNEL_START_PROGRAM ${start_program}.exe)

# The README as Windows shows a text file: with CR LF line ends and a name that opens it.
set(readme ${TARNEL_PACKAGE_DIRECTORY}/README.txt)
file(GENERATE OUTPUT ${readme} INPUT ${PROJECT_SOURCE_DIR}/README.md NEWLINE_STYLE CRLF)

# The programs as they are shipped: without the symbols that the build keeps for debugging.
set(files "")
foreach(program ${programs})
  set(shipped ${TARNEL_PACKAGE_DIRECTORY}/programs/${program}.exe)
  add_custom_command(OUTPUT ${shipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNEL_PACKAGE_DIRECTORY}/programs
    COMMAND ${CMAKE_STRIP} -o ${shipped} $<TARGET_FILE:${program}>
    DEPENDS ${program})
  list(APPEND files ${shipped})
endforeach()
list(APPEND files ${readme})

# One list of the installed files gives both the installer's and the uninstaller's lines.
set(TARNEL_INSTALL_FILES "")
set(TARNEL_UNINSTALL_FILES "")
foreach(file ${files})
  cmake_path(GET file FILENAME name)
  string(APPEND TARNEL_INSTALL_FILES "  File \"${file}\"\n")
  string(APPEND TARNEL_UNINSTALL_FILES "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/res/windows/installer.nsi.in
               ${TARNEL_PACKAGE_DIRECTORY}/installer.nsi @ONLY)

add_custom_command(OUTPUT ${portable_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${portable_zip}
  COMMAND ${TARNEL_ZIP} -q -j -X ${portable_zip} ${files}
  DEPENDS ${files}
  COMMENT "Packing the portable zip")
add_custom_command(OUTPUT ${TARNEL_INSTALLER}
  COMMAND ${TARNEL_MAKENSIS} -V2 -NOCD ${TARNEL_PACKAGE_DIRECTORY}/installer.nsi
  DEPENDS ${files} ${TARNEL_PACKAGE_DIRECTORY}/installer.nsi ${TARNEL_WINDOWS_ICON}
  COMMENT "Making the installer")
add_custom_target(windows-packages DEPENDS ${portable_zip} ${TARNEL_INSTALLER})
