# A fifth door made from a template in a copy of the tree, touching only what docs/hacking.md lists:
# its folder (SDL alone's answers), its row in doors.cpp and its call in CMakeLists.txt. Built on
# SDL alone otherwise, for SDL's X11 driver, it links and the menu shows through it.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(REMOVE_ITEM entries build .git)
foreach(entry IN LISTS entries)
  file(COPY "${SOURCE_DIR}/${entry}" DESTINATION "${WORK_DIR}/tree")
endforeach()
set(tree "${WORK_DIR}/tree")

file(WRITE "${tree}/src/platform/fifth/door.h" [[
// The fifth door: SDL alone's answers, for SDL's X11 driver.
#pragma once

#include "platform/door.h"

namespace platform::fifth {

Door& door();

}  // namespace platform::fifth
]])
file(WRITE "${tree}/src/platform/fifth/door.cpp" [[
// The fifth door: every answer SDL alone's.
#include "platform/fifth/door.h"

namespace platform::fifth {
namespace {

class FifthDoor final : public Door {};

}  // namespace

Door& door() {
    static FifthDoor fifth;
    return fifth;
}

}  // namespace platform::fifth
]])

# Inserts `text` before `anchor` in `file`, which must hold the anchor.
function(insert_before file anchor text)
  file(READ "${file}" content)
  string(FIND "${content}" "${anchor}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} has no \"${anchor}\" to put the fifth door's lines before")
  endif()
  string(REPLACE "${anchor}" "${text}${anchor}" content "${content}")
  file(WRITE "${file}" "${content}")
endfunction()
insert_before("${tree}/src/platform/doors.cpp" "\n#include <string_view>"
  "#ifdef ANIMACOES_DOOR_FIFTH\n#include \"platform/fifth/door.h\"\n#endif\n")
insert_before("${tree}/src/platform/doors.cpp" "    // Last, for every driver"
  "#ifdef ANIMACOES_DOOR_FIFTH\n    {\"x11\", fifth::door},\n#endif\n")
insert_before("${tree}/CMakeLists.txt" "# The end-to-end harness reads X properties"
  "animacoes_door(fifth \"A fifth system\" WHERE CMAKE_SYSTEM_NAME STREQUAL Linux SOURCES door.cpp)\n")

set(build_dir "${WORK_DIR}/build")
foreach(step configure build program menu)
  if(step STREQUAL "configure")
    set(command ${CMAKE_COMMAND} -S "${tree}" -B "${build_dir}" -G "${GENERATOR}" -DCMAKE_CXX_COMPILER=${COMPILER}
                -DCMAKE_BUILD_TYPE=Release -DANIMACOES_TESTS=ON -DANIMACOES_X11=OFF -DANIMACOES_WAYLAND=OFF)
  elseif(step STREQUAL "build")
    # The menu's test depends on the program, which it runs.
    set(command ${CMAKE_COMMAND} --build "${build_dir}" -j 3 --target menu_e2e_test)
  elseif(step STREQUAL "program")
    set(command nm -C "${build_dir}/animacoes")
  else()
    set(command "${build_dir}/menu_e2e_test" --gtest_filter=Menu.ShowsFiveWhiteLinesCentredOnTheirRowsAndEndsOnEscape)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The fifth door: the ${step} failed:\n${output}")
  endif()
  if(step STREQUAL "program" AND NOT output MATCHES "platform::fifth::door\\(\\)")
    message(FATAL_ERROR "The fifth door: the program does not hold platform::fifth::door()")
  endif()
  if(step STREQUAL "menu" AND NOT output MATCHES "\\[  PASSED  \\] 1 test")
    message(FATAL_ERROR "The fifth door: the menu's test did not run:\n${output}")
  endif()
endforeach()
message(STATUS "The fifth door builds, and the menu shows through it:\n${output}")
