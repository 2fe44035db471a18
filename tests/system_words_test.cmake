# A small tree checked as the program's build checks its own: a generic file that names a system's
# macro or one of its names fails the build with the file and the name told; a system's folder may.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/build_case.cmake)
set(cases
  "platform/window.cpp|#ifdef _WIN32\\n#endif|fails|platform/window.cpp: _WIN32"
  "platform/window.cpp|#if defined(__EMSCRIPTEN__)\\n#endif|fails|platform/window.cpp: __EMSCRIPTEN__"
  "platform/window.cpp|#ifdef __linux__\\n#endif|fails|platform/window.cpp: __linux__"
  "platform/window.cpp|#define VARIABLE \\\"DISPLAY\\\"|fails|platform/window.cpp: DISPLAY"
  "platform/window.cpp|// set WAYLAND_DISPLAY|fails|platform/window.cpp: WAYLAND_DISPLAY"
  "renderer/disc.cpp|// Xft.dpi / 96|fails|renderer/disc.cpp: Xft"
  "menu.cpp|#define HANDLE HWND|fails|menu.cpp: HWND"
  "platform/window.cpp|#define AT SDL_WINDOWPOS_CENTERED_DISPLAY(0)|builds|"
  "platform/x11/door.cpp|#ifdef __linux__\\n#define VARIABLE \\\"DISPLAY\\\"\\n#endif|builds|"
  "platform/windows/door.cpp|#ifdef _WIN32\\n#define HANDLE HWND\\n#endif|builds|")
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/build_case.cmake)
project(words LANGUAGES CXX)
include(${SOURCE_DIR}/cmake/system_words.cmake)
check_system_words(system_words ROOT \${CMAKE_SOURCE_DIR}/src)
")
file(WRITE "${WORK_DIR}/src/platform/window.cpp" "\n")
configure_fixture("${WORK_DIR}" "${GENERATOR}")
set(failures)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 path)
  list(GET case 1 text)
  list(GET case 2 expected)
  list(GET case 3 message)
  string(REPLACE "\\n" "\n" text "${text}")
  file(REMOVE_RECURSE "${WORK_DIR}/src")
  file(WRITE "${WORK_DIR}/src/platform/window.cpp" "\n")
  file(WRITE "${WORK_DIR}/src/${path}" "${text}\n")
  # The glob is the configuration's: a new file is found by configuring again.
  execute_process(COMMAND ${CMAKE_COMMAND} "${WORK_DIR}/build" OUTPUT_QUIET ERROR_QUIET)
  expect_build("${WORK_DIR}/build" "${path} with \"${text}\"" ${expected} "${message}" failures)
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
