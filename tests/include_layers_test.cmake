# A small tree of three layers, checked as the program's build checks its own: each case's file of
# the renderer includes one header, and the build fails with the upward include or the circle named,
# or builds.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/build_case.cmake)
set(cases
  "platform/window.h|fails|renderer/disc.cpp (renderer/) includes platform/window.h, of platform/ above it"
  "../platform/window.h|fails|renderer/disc.cpp (renderer/) includes ../platform/window.h, of platform/ above it"
  "menu.h|fails|renderer/disc.cpp (renderer/) includes menu.h, of the root's own files above it"
  "renderer/canvas.h|fails|renderer/disc -> renderer/canvas -> renderer/disc"
  "canvas.h|fails|renderer/disc -> renderer/canvas -> renderer/disc"
  "renderer/disc.h|builds|"
  "disc.h|builds|"
  "failure/report.h|builds|"
  "cstdio|builds|")
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/src/failure/report.h" "#pragma once\n")
file(WRITE "${WORK_DIR}/src/renderer/disc.h" "#pragma once\n")
# A circle through disc.cpp's module where it includes canvas.h.
file(WRITE "${WORK_DIR}/src/renderer/canvas.h" "#pragma once\n#include \"renderer/disc.h\"\n")
file(WRITE "${WORK_DIR}/src/platform/window.h" "#pragma once\n#include \"renderer/disc.h\"\n")
file(WRITE "${WORK_DIR}/src/menu.h" "#pragma once\n#include \"platform/window.h\"\n")
file(WRITE "${WORK_DIR}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/build_case.cmake)
project(layers LANGUAGES CXX)
include(${SOURCE_DIR}/cmake/include_layers.cmake)
check_include_layers(include_layers ROOT \${CMAKE_SOURCE_DIR}/src LAYERS failure/ renderer/ platform/ .)
add_library(renderer STATIC src/renderer/disc.cpp)
target_include_directories(renderer PRIVATE src)
add_dependencies(renderer include_layers)
")
file(WRITE "${WORK_DIR}/src/renderer/disc.cpp" "int disc() { return 0; }\n")
configure_fixture("${WORK_DIR}" "${GENERATOR}")
set(failures)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 header)
  list(GET case 1 expected)
  list(GET case 2 message)
  file(WRITE "${WORK_DIR}/src/renderer/disc.cpp" "#include \"${header}\"\nint disc() { return 0; }\n")
  expect_build("${WORK_DIR}/build" "#include \"${header}\"" ${expected} "${message}" failures)
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
