# One library per layer of the program, each a folder of src/. There is one
# include root, src/, and headers are named from it ("console/screen.h"), so
# that compiler messages and editors name the source files. Which layer may
# use which is the table in src/layers.txt: each layer is linked to the
# layers right below it there, and tools/check-layers refuses any include
# the table does not allow, however it is written.
#
#   zobira_layer(TARGET FOLDER SOURCES a.cc ... [TESTS a_test.cc ...])
#
# TESTS go into the one unit-test program (zobira_test); every layer lists
# its own.
# Build folders made before kept a link to each layer's folder under layers/:
# gone, so that nothing names the sources by another path.
file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/layers)
file(STRINGS ${PROJECT_SOURCE_DIR}/src/layers.txt zobira_layer_rows REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/layers.txt)
foreach(row IN LISTS zobira_layer_rows)
  string(REGEX MATCHALL "[^ ]+" columns "${row}")
  list(GET columns 0 layer)
  list(GET columns 1 below)
  string(REPLACE "," ";" below "${below}")
  list(REMOVE_ITEM below -)
  list(TRANSFORM below PREPEND zobira_)
  set(ZOBIRA_BELOW_${layer} ${below})
  list(APPEND ZOBIRA_LAYERS ${layer})
endforeach()

function(zobira_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "SOURCES;DEPENDS;TESTS")
  if(NOT folder IN_LIST ZOBIRA_LAYERS)
    message(FATAL_ERROR "src/${folder}: no row for it in src/layers.txt")
  endif()
  if(LAYER_DEPENDS)
    message(FATAL_ERROR "src/${folder}: the layers it uses are written in src/layers.txt")
  endif()
  add_library(${target} STATIC ${LAYER_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ZOBIRA_BELOW_${folder}})
  list(TRANSFORM LAYER_TESTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(GLOBAL APPEND PROPERTY ZOBIRA_UNIT_TESTS ${LAYER_TESTS})
endfunction()
