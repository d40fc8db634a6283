# Repository checks that run with the native tests.
find_program(PELLIX_CLANG_FORMAT clang-format)
if(PELLIX_CLANG_FORMAT)
  add_test(NAME check_format
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format ${PELLIX_CLANG_FORMAT}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
find_program(PELLIX_PYTHON python3)
if(PELLIX_PYTHON AND EXISTS ${CMAKE_SOURCE_DIR}/tools/data/check_data.py)
  add_test(NAME check_data
           COMMAND ${PELLIX_PYTHON} ${CMAKE_SOURCE_DIR}/tools/data/check_data.py
                   ${CMAKE_SOURCE_DIR}/engine/data
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
if(PELLIX_PYTHON)
  add_test(NAME data_builder_unit_tests
           COMMAND ${PELLIX_PYTHON} -m unittest discover -s ${CMAKE_SOURCE_DIR}/tools/data -p "*_test.py"
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(data_builder_unit_tests PROPERTIES ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
endif()
