# The check that a generic file (any outside a system's folder, src/platform/<system>/) names no
# system: no system's macro (_WIN32, __EMSCRIPTEN__, __linux__, ...) and none of a system's own
# names (DISPLAY, WAYLAND_DISPLAY, Xft, HWND, XSCREENSAVER_WINDOW), in code or in comments.
#
# Included, it gives check_system_words(<target> ROOT <folder>), a target that every build runs
# before the libraries given to it with add_dependencies(); run with cmake -DROOT=... -DSTAMP=... -P,
# it is the check itself.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  set(word "(^|[^A-Za-z0-9_])")
  set(end "([^A-Za-z0-9_]|$)")
  set(names "_WIN32|_WIN64|__MINGW32__|__EMSCRIPTEN__|__linux__|__unix__|__APPLE__|__ANDROID__|WAYLAND_DISPLAY|DISPLAY|Xft|HWND|XSCREENSAVER_WINDOW")
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
  list(SORT files)
  set(found)
  foreach(file IN LISTS files)
    if(file MATCHES "^platform/[^/]+/")
      continue()
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "${word}(${names})${end}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${word}(${names})${end}" match "${line}")
      list(APPEND found "  ${file}: ${CMAKE_MATCH_2}")
    endforeach()
  endforeach()
  if(found)
    list(REMOVE_DUPLICATES found)
    string(REPLACE ";" "\n" found "${found}")
    message(FATAL_ERROR "A generic file names a system; its knowledge belongs in src/platform/<system>/:\n${found}")
  endif()
  file(TOUCH "${STAMP}")
  return()
endif()

set(_SYSTEM_WORDS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
include(${CMAKE_CURRENT_LIST_DIR}/source_check.cmake)

function(check_system_words target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" ROOT "")
  add_source_check(${target} ${_SYSTEM_WORDS_SCRIPT} ${arg_ROOT} "Checking that the generic files of ${arg_ROOT} name no system")
endfunction()
