# The layers of a source tree, lowest first, and the check that an include only runs downward or
# within its own layer. A layer is a path prefix under the tree's root ("." for the root's own
# files); a file belongs to the longest prefix it starts with. An include is resolved as the
# compiler resolves it, from the including file's folder first and then from the root, so
# "../platform/window.h" is caught as "platform/window.h" is; what resolves outside the tree (SDL,
# the standard library) is no layer's.
#
# Included, it gives check_include_layers(<target> ROOT <folder> LAYERS <prefix>...), a target
# that every build runs before the libraries given to it with add_dependencies(); run with
# cmake -DROOT=... -DLAYERS=a|b|... -DSTAMP=... -P, it is the check itself.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(_include_layer_of path layers result)
  set(best -1)
  set(best_length -1)
  set(index 0)
  foreach(prefix IN LISTS layers)
    if(prefix STREQUAL ".")
      set(prefix "")
    endif()
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL prefix AND length GREATER best_length)
      set(best ${index})
      set(best_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${result} ${best} PARENT_SCOPE)
endfunction()

# The tree's path of what `file` includes as `header`, or "" where it is none of the tree's.
function(_include_resolved root file header result)
  get_filename_component(folder "${file}" DIRECTORY)
  foreach(candidate "${folder}/${header}" "${header}")
    cmake_path(SET candidate NORMALIZE "${candidate}")
    if(NOT candidate MATCHES "^\\.\\./" AND NOT IS_ABSOLUTE "${candidate}" AND EXISTS "${root}/${candidate}"
       AND NOT IS_DIRECTORY "${root}/${candidate}")
      set(${result} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" layers "${LAYERS}")
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
  list(SORT files)
  set(upward)
  foreach(file IN LISTS files)
    _include_layer_of("${file}" "${layers}" own)
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
      _include_resolved("${ROOT}" "${file}" "${header}" included)
      if(included)
        _include_layer_of("${included}" "${layers}" layer)
        if(layer GREATER own)
          list(GET layers ${own} own_name)
          list(GET layers ${layer} layer_name)
          string(REGEX REPLACE "^\\.$" "the root's own files" own_name "${own_name}")
          string(REGEX REPLACE "^\\.$" "the root's own files" layer_name "${layer_name}")
          list(APPEND upward "  ${file} (${own_name}) includes ${header}, of ${layer_name} above it")
        endif()
      endif()
    endforeach()
  endforeach()
  if(upward)
    string(REPLACE ";" "\n" upward "${upward}")
    string(REPLACE ";" ", " order "${layers}")
    string(REPLACE ", ., " ", the root's own files, " order "${order}")
    message(FATAL_ERROR "An include runs upward; the layers, lowest first, are ${order}:\n${upward}")
  endif()
  file(TOUCH "${STAMP}")
  return()
endif()

set(_INCLUDE_LAYERS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(check_include_layers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" ROOT LAYERS)
  # Globbed again at every build, so that a new file is checked too.
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${arg_ROOT}/*.h" "${arg_ROOT}/*.cpp")
  string(REPLACE ";" "|" layers "${arg_LAYERS}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${arg_ROOT} -DLAYERS=${layers} -DSTAMP=${stamp} -P ${_INCLUDE_LAYERS_SCRIPT}
    DEPENDS ${files} ${_INCLUDE_LAYERS_SCRIPT}
    COMMENT "Checking that the includes of ${arg_ROOT} run downward" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
