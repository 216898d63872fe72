# zobira_python_tests(LABEL label PYTHON interpreter TIMEOUT seconds
#                     [FIXTURES fixture] [ENVIRONMENT VAR=value...])
#
# Registers every test method of every unittest class in the test_*.py files
# of the calling folder as one ctest test, LABEL.module.test_name, so that
# ctest runs them side by side. The classes are found as "class Name(" at
# the start of a line, their tests as "    def test_...(". With FIXTURES,
# each test needs that ctest fixture (a server the tests share).
function(zobira_python_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "LABEL;PYTHON;TIMEOUT;FIXTURES" "ENVIRONMENT")
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.py)
  foreach(file IN LISTS files)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    get_filename_component(module ${file} NAME_WE)
    file(STRINGS ${file} lines REGEX "^class [A-Za-z0-9_]+\\(|^    def test_[A-Za-z0-9_]+\\(")
    set(class "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^class ([A-Za-z0-9_]+)\\(")
        set(class ${CMAKE_MATCH_1})
      elseif(line MATCHES "def (test_[A-Za-z0-9_]+)\\(")
        set(name ${arg_LABEL}.${module}.${CMAKE_MATCH_1})
        add_test(NAME ${name}
                 COMMAND ${CMAKE_COMMAND} -E env ${arg_ENVIRONMENT} PYTHONDONTWRITEBYTECODE=1
                         ${arg_PYTHON} -m unittest ${module}.${class}.${CMAKE_MATCH_1}
                 WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT})
        if(arg_FIXTURES)
          set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURES})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
