# Test programs of the game code: tests/Engine/{Input,Physic,Math}/ and
# tests/Physic/ go to hubrush_input_tests, everything else outside
# tests/platform/ to hubrush_game_tests.
set(HUBRUSH_GAME_LIBS platform_core platform_save platform_physics platform_navigation platform_animation
    platform_render platform_editor hubrush_input hubrush_game)

file(GLOB_RECURSE game_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
set(input_tests "")
set(other_tests "")
foreach(src ${game_tests})
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
  if(rel MATCHES "^platform/" OR rel MATCHES "^app/")
    continue()
  elseif(rel MATCHES "^(Engine/Input|Engine/Physic|Engine/Math|Physic)/")
    list(APPEND input_tests ${src})
  else()
    list(APPEND other_tests ${src})
  endif()
endforeach()

function(hubrush_game_test_program name)
  set(srcs ${ARGN})
  if(NOT srcs)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  add_executable(${name} ${srcs} ${support})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  foreach(lib ${HUBRUSH_GAME_LIBS})
    if(TARGET ${lib})
      hubrush_link_modules(${name} ${lib})
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE platform)
  target_compile_definitions(${name} PRIVATE HUBRUSH_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/assets"
                                              HUBRUSH_SOURCE_ASSETS="${HUBRUSH_ASSET_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "HUBRUSH_QUIET=1")
endfunction()

hubrush_game_test_program(hubrush_input_tests ${input_tests})
hubrush_game_test_program(hubrush_game_tests ${other_tests})
