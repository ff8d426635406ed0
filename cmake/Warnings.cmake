# ft_warnings(target): the project's warning set; errors when FT_WERROR is on (CI).
function(ft_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  # GCC 12 reports std::string concatenation at -O3 as overlapping memcpy (a known false positive).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(FT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ft_engine_module(name DEPS... PRIVATE_DEPS...): a library ft_<name> whose public
# headers sit in engine/<name>/ and are included as "<name>/header.h"; its sources are
# engine/<name>/src/*.cpp (and, until a module has moved them, engine/<name>/*.cpp).
function(ft_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(ft_${name} STATIC ${srcs})
  target_include_directories(ft_${name} PUBLIC ${CMAKE_SOURCE_DIR}/engine)
  # Private code sits in src/ and is included by its bare name from inside the module only.
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_include_directories(ft_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  endif()
  target_link_libraries(ft_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  ft_warnings(ft_${name})
endfunction()

# ft_test(name SOURCES... DEPS...): one GoogleTest executable registered with ctest.
function(ft_test name)
  cmake_parse_arguments(T "" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(WARNING "test suite ${name} has no sources yet; skipped")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE FT_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    FT_SOURCE_ASSETS="${FT_SOURCE_ASSETS}")
  ft_warnings(${name})
  if(T_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
      ENVIRONMENT "${T_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
