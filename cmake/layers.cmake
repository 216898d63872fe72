# One library per layer of the program. A layer's headers are found only
# through its own include root, a folder in the build that holds nothing but
# a link to the layer's source folder; a layer sees the roots of the layers
# it links and no others, so an include that runs upward does not build.
#
#   zobira_layer(TARGET FOLDER SOURCES a.cc ... [DEPENDS lower layers ...]
#                [TESTS a_test.cc ...])
#
# TESTS go into the one unit-test program (zobira_test); every layer lists
# its own.
function(zobira_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "SOURCES;DEPENDS;TESTS")
  add_library(${target} STATIC ${LAYER_SOURCES})
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${LAYER_DEPENDS})
  list(TRANSFORM LAYER_TESTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(GLOBAL APPEND PROPERTY ZOBIRA_UNIT_TESTS ${LAYER_TESTS})
endfunction()
