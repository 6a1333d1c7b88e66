# Build rules shared by every CMakeLists.txt of the project.

# The engine modules and the two game libraries are OBJECT libraries: their
# objects register types at start-up from static initialisers, so every
# object file must reach the executable (an archive would drop the
# unreferenced ones). Object files only reach targets that link the library
# directly, so executables and test programs list every library they use
# through this function; libraries that are not built are skipped.
function(hubrush_link_modules target)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# Every library of the engine and the game, in dependency order.
set(HUBRUSH_PLATFORM_LIBS platform_core platform_save platform_physics platform_navigation platform_animation
    platform_render platform_analytics platform_audio)
set(HUBRUSH_ALL_LIBS ${HUBRUSH_PLATFORM_LIBS} hubrush_input hubrush_game)

# The game's input library: pointer input, ray helpers and math, which build
# and test without the rest of the game. Folders relative to src/ (and to
# tests/, which mirrors it).
set(HUBRUSH_INPUT_DIRS Engine/Input Engine/Physic Engine/Math Physic)

# Splits FILES (absolute paths under BASE) into the input library's and the
# rest of the game's.
function(hubrush_split_input base input_var game_var)
  set(input "")
  set(game "")
  foreach(file ${ARGN})
    file(RELATIVE_PATH rel ${base} ${file})
    set(is_input FALSE)
    foreach(dir ${HUBRUSH_INPUT_DIRS})
      string(FIND "${rel}" "${dir}/" pos)
      if(pos EQUAL 0)
        set(is_input TRUE)
      endif()
    endforeach()
    if(is_input)
      list(APPEND input ${file})
    else()
      list(APPEND game ${file})
    endif()
  endforeach()
  set(${input_var} ${input} PARENT_SCOPE)
  set(${game_var} ${game} PARENT_SCOPE)
endfunction()

# Each layer has its own include root. The engine's headers are reached as
# "platform/..." through a generated folder that holds nothing but a link to
# platform/, so an engine target never sees src/; src/ is on the game
# targets' include path only.
set(HUBRUSH_PLATFORM_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${HUBRUSH_PLATFORM_INCLUDE_DIR})
set(link_target "")
if(IS_SYMLINK ${HUBRUSH_PLATFORM_INCLUDE_DIR}/platform)
  file(READ_SYMLINK ${HUBRUSH_PLATFORM_INCLUDE_DIR}/platform link_target)
endif()
if(NOT link_target STREQUAL "${CMAKE_SOURCE_DIR}/platform")  # new, or a moved source tree
  file(REMOVE ${HUBRUSH_PLATFORM_INCLUDE_DIR}/platform)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform ${HUBRUSH_PLATFORM_INCLUDE_DIR}/platform SYMBOLIC)
endif()

# One generated translation unit per header under DIR (included twice, so a
# missing include guard shows too), built as the OBJECT library NAME with the
# usage requirements of LIBS: a header that does not compile on its own
# fails the build and names itself. PREFIX is how the header is included
# ("platform/" for the engine, "" for src/). Built without sanitizers, which
# only slow it down.
function(hubrush_add_header_check name dir prefix)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  set(units "")
  foreach(header ${headers})
    file(RELATIVE_PATH rel ${dir} ${header})
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}/${id}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${prefix}${rel}\"\n#include \"${prefix}${rel}\"\n" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(${name} OBJECT ${units})
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS -Wall -Wextra)
  hubrush_link_modules(${name} ${ARGN})
endfunction()
