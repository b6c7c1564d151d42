# The resources that Windows itself reads from a program's file: the application manifest, the
# icon that Explorer and the taskbar show, and the version that the file's properties show.
# All of them are made from res/ when the build is configured, so that they cannot drift from
# the tables that the program carries.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The icon group's id, as res/resource_ids.h gives it to the dialogs.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/resource_ids.h icon_id_line
     REGEX "kIdApplicationIcon = [0-9]+;")
string(REGEX MATCH "[0-9]+" TARNEL_APPLICATION_ICON_ID "${icon_id_line}")
if(NOT TARNEL_APPLICATION_ICON_ID)
  message(FATAL_ERROR "res/resource_ids.h gives no kIdApplicationIcon")
endif()

# The same pictures as the icon table of res/, largest first.
set(TARNEL_WINDOWS_ICON ${PROJECT_BINARY_DIR}/generated/tarnel.ico)
set(icon_pictures ${PROJECT_SOURCE_DIR}/res/icons/tarnel-32.png
                  ${PROJECT_SOURCE_DIR}/res/icons/tarnel-16.png)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${icon_pictures} ${PROJECT_SOURCE_DIR}/tools/ico-from-png)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/ico-from-png
          ${TARNEL_WINDOWS_ICON}.new ${icon_pictures}
  COMMAND_ERROR_IS_FATAL ANY)
# Rewritten only when it changed, so that configuring again relinks nothing.
file(COPY_FILE ${TARNEL_WINDOWS_ICON}.new ${TARNEL_WINDOWS_ICON} ONLY_IF_DIFFERENT)
file(REMOVE ${TARNEL_WINDOWS_ICON}.new)

# tarnel_add_windows_resources(TARGET DESCRIPTION): gives the program TARGET, named after the
# target, its manifest, the icon and a version resource that describes it as DESCRIPTION.
function(tarnel_add_windows_resources target description)
  set(TARNEL_RESOURCE_PROGRAM ${target})
  set(TARNEL_RESOURCE_DESCRIPTION ${description})
  set(TARNEL_RESOURCE_VERSION ${PROJECT_VERSION})
  set(directory ${CMAKE_CURRENT_BINARY_DIR}/windows-resources)
  set(TARNEL_RESOURCE_MANIFEST ${directory}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/program.manifest.in
                 ${TARNEL_RESOURCE_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/program.rc.in ${directory}/${target}.rc @ONLY)
  # windres reads the files that the script names, which no dependency scan sees.
  set_source_files_properties(${directory}/${target}.rc PROPERTIES OBJECT_DEPENDS
    "${TARNEL_RESOURCE_MANIFEST};${TARNEL_WINDOWS_ICON};${PROJECT_BINARY_DIR}/generated/tarnel_version.h")
  target_sources(${target} PRIVATE ${directory}/${target}.rc)
  target_link_libraries(${target} PRIVATE tarnel_version)
endfunction()
