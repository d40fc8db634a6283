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
