# What the platform builds of each system: a door (src/platform/<name>/, what a desktop system tells
# beyond SDL) is built or it is not, by its option; the operating system's ways (its console, its
# sleeps, its stop signals) are one folder's, the first whose condition holds.

include(CMakeDependentOption)

# animacoes_door(<name> <help> WHERE <condition>... SOURCES <file>... [LIBRARIES <library>...]
#                [PKG_CONFIG <module>...])
# ANIMACOES_<NAME>, offered and on by default where the condition holds (off elsewhere, whatever is
# asked): the folder's sources and libraries join the platform's, and ANIMACOES_DOOR_<NAME> has
# doors.cpp list the door's row.
function(animacoes_door name help)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "WHERE;SOURCES;LIBRARIES;PKG_CONFIG")
  string(TOUPPER "${name}" upper)
  set(option ANIMACOES_${upper})
  set(offered OFF)
  if(${arg_WHERE})
    set(offered ON)
  endif()
  cmake_dependent_option(${option} "${help}" ON "offered" OFF)
  set(${option} ${${option}} PARENT_SCOPE)
  if(NOT ${option})
    return()
  endif()
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/platform/${name}/)
  target_sources(animacoes_platform PRIVATE ${arg_SOURCES})
  target_compile_definitions(animacoes_platform PRIVATE ANIMACOES_DOOR_${upper})
  if(arg_PKG_CONFIG)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ANIMACOES_${upper}_PACKAGES REQUIRED IMPORTED_TARGET ${arg_PKG_CONFIG})
    target_link_libraries(animacoes_platform PRIVATE PkgConfig::ANIMACOES_${upper}_PACKAGES)
  endif()
  if(arg_LIBRARIES)
    target_link_libraries(animacoes_platform PRIVATE ${arg_LIBRARIES})
  endif()
endfunction()

# animacoes_system(<name> WHERE <condition>... SOURCES <file>... [LIBRARIES <library>...])
# The operating system's ways from src/platform/ (sources named from there), where the condition
# holds and no system before was chosen.
function(animacoes_system name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "WHERE;SOURCES;LIBRARIES")
  get_property(chosen GLOBAL PROPERTY ANIMACOES_SYSTEM)
  if(chosen OR NOT (${arg_WHERE}))
    return()
  endif()
  set_property(GLOBAL PROPERTY ANIMACOES_SYSTEM ${name})
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/platform/)
  target_sources(animacoes_platform PRIVATE ${arg_SOURCES})
  if(arg_LIBRARIES)
    target_link_libraries(animacoes_platform PRIVATE ${arg_LIBRARIES})
  endif()
endfunction()
