# Test programs of the game code: tests mirror src/, so the input library's
# tests go to hubrush_input_tests by the same rule that splits the sources;
# everything else outside tests/platform/ and tests/app/ goes to
# hubrush_game_tests.
file(GLOB_RECURSE game_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
list(FILTER game_tests EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(platform|app)/")
hubrush_split_input(${CMAKE_CURRENT_SOURCE_DIR} input_tests other_tests ${game_tests})

function(hubrush_game_test_program name)
  set(srcs ${ARGN})
  if(NOT srcs)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  add_executable(${name} ${srcs} ${support})
  # bench/ for the scenes a test shares with a benchmark.
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  hubrush_link_modules(${name} ${HUBRUSH_ALL_LIBS})
  target_compile_definitions(${name} PRIVATE HUBRUSH_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/assets"
                                              HUBRUSH_SOURCE_ASSETS="${HUBRUSH_ASSET_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "HUBRUSH_QUIET=1")
endfunction()

hubrush_game_test_program(hubrush_input_tests ${input_tests})
hubrush_game_test_program(hubrush_game_tests ${other_tests})
