# Builds data/cyrillic-letters.txt into the core as a string literal, at
# configure time; a changed table configures again.
function(tarvel_cyrillic_data target)
  set(table ${CMAKE_SOURCE_DIR}/data/cyrillic-letters.txt)
  set(dir ${CMAKE_BINARY_DIR}/generated)
  file(READ ${table} text)
  file(WRITE ${dir}/CyrillicFrequencyData.inc.new "R\"table(${text})table\"\n")
  file(COPY_FILE ${dir}/CyrillicFrequencyData.inc.new ${dir}/CyrillicFrequencyData.inc ONLY_IF_DIFFERENT)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
