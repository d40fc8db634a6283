# Small helpers shared by every folder of the tree.

# Warnings are errors on every target of ours (never on third-party code).
function(pellix_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  endif()
endfunction()

# GoogleTest: Debian's package natively, Debian's sources for the cross-build.
macro(pellix_find_gtest)
  if(CMAKE_CROSSCOMPILING)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Debian's sources already define the GTest:: aliases.
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest CONFIG REQUIRED)
  endif()
  include(GoogleTest)
endmacro()

# pellix_add_tests(DIR <folder> [GLOB <pattern>] LIBS <libs...>)
# Every matching file becomes one test executable named after the file, so a
# broken test file never stops the others from building.
function(pellix_add_tests)
  cmake_parse_arguments(ARG "" "DIR;GLOB" "LIBS" ${ARGN})
  if(NOT PELLIX_BUILD_TESTS)
    return()
  endif()
  if(NOT ARG_GLOB)
    set(ARG_GLOB "*_test.cpp")
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/${ARG_GLOB})
  foreach(source IN LISTS test_sources)
    get_filename_component(name ${source} NAME_WE)
    if(NOT WIN32 AND name MATCHES "_win32_test$")
      continue()
    endif()
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/engine/tests/support)
    pellix_warnings(${name})
    # Win32 tests share the desktop session's state (the registry, windows), so
    # they never run at the same time as each other.
    set(lock_properties)
    if(name MATCHES "_win32_test$")
      set(lock_properties RESOURCE_LOCK win32_session)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 300 ${lock_properties})
  endforeach()
endfunction()

# pellix_add_benchmarks(DIR <folder> LIBS <libs...>): one executable per *_bench.cpp.
function(pellix_add_benchmarks)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT PELLIX_BUILD_BENCHMARKS OR CMAKE_CROSSCOMPILING OR NOT TARGET benchmark::benchmark)
    return()
  endif()
  file(GLOB bench_sources CONFIGURE_DEPENDS ${ARG_DIR}/*_bench.cpp)
  foreach(source IN LISTS bench_sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    pellix_warnings(${name})
  endforeach()
endfunction()

# pellix_win32_program(<name> [GUI] SOURCES <files...> [LIBS <libs...>]): a test
# or measuring program of the Windows tree (never shipped), with a wWinMain or
# wmain entry point, the Unicode definitions and our warnings.
function(pellix_win32_program name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_GUI)
    add_executable(${name} WIN32 ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -municode -mwindows)
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -municode)
  endif()
  target_compile_definitions(${name} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  pellix_warnings(${name})
endfunction()
