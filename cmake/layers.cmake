# One static library per layer; its sources are every .cpp below the layer's folder.
function(quelvar_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One test program per test folder; every *_test.cpp in it is compiled in, except those below a
# subfolder listed in EXCLUDE (which has a program of its own). OWN_MAIN: one of SOURCES holds main().
function(quelvar_tests name dir)
  cmake_parse_arguments(T "OWN_MAIN" "" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  foreach(sub ${T_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${T_SOURCES})
  if(T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE
    QUELVAR_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUELVAR_SHARED_DIR="${QUELVAR_SHARED_DIR}"
    QUELVAR_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # Both limits only catch a hang: no test is timed against the clock, and a busy machine, two cores or
  # the sanitizers must never make one fail.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 PROPERTIES TIMEOUT 1200)
endfunction()
