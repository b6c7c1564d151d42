# A manual page compressed as Debian keeps them, built with the program it describes.
function(tarnel_add_manual_page page)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${compressed}
    DEPENDS ${page})
  string(REPLACE "." "_" target ${page})
  add_custom_target(${target}_manual ALL DEPENDS ${compressed})
endfunction()
