# One static library per subsystem, made of every .cpp of its folder, so that a
# subsystem builds and is tested on its own.
function(pellox_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(APPEND sources ${ARG_EXTRA_SOURCES})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable per folder of tests/, linked with the libraries given.
function(pellox_test_folder name dir)
  cmake_parse_arguments(ARG "NEEDS_BINARY" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  pellox_sanitizer_hooks(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # g++ 12 at -O2 and above warns falsely that `"literal" + String` may overlap
  # (a compiler bug fixed in g++ 13); the tests build strings that way freely.
  # The libraries keep the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  target_compile_definitions(${name} PRIVATE
    PELLOX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests"
    PELLOX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Tests that run the real program wait for it to be built.
  if(ARG_NEEDS_BINARY)
    target_compile_definitions(${name} PRIVATE PELLOX_BINARY="$<TARGET_FILE:pellox>")
    add_dependencies(${name} pellox)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# Programs built with the sanitizers get the toolkit's leak suppressions.
function(pellox_sanitizer_hooks target)
  if(PELLOX_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/toolkit_leaks.cpp)
  endif()
endfunction()
