# Debian's hardening of an ELF build, for every target made after this file is included: the flags
# that dpkg-buildflags gives for its hardening features, those of Debian 13's that the compiler has
# and this dpkg lacks (Debian 12's dpkg 1.21 has no stack-clash or branch protection), and full
# RELRO with immediate binding; _FORTIFY_SOURCE for the targets that take ANIMACOES_FORTIFY.
# Without dpkg-buildflags the compiler alone answers. ANIMACOES_HARDENING off leaves the compile
# flags out (the sanitizers' and valgrind's builds); the RELRO stays.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

option(ANIMACOES_HARDENING "Compile with Debian's hardening flags (stack protector, stack clash, CET, fortify)" ON)

# animacoes_dpkg_hardening(<variable> <flag>): the words of dpkg-buildflags' <flag> that its hardening
# features add, found as those it gives with every feature on and not with every one off (pie
# stays, as Debian's compilers build it in): the build path's map, -g -O2 and the rest are in both.
function(animacoes_dpkg_hardening variable flag)
  foreach(features every none)
    set(options hardening=+all)
    if(features STREQUAL "none")
      set(options hardening=-all,+pie)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
                            ${ANIMACOES_DPKG_BUILDFLAGS} --get ${flag}
                    OUTPUT_VARIABLE words RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
      set(${variable} "" PARENT_SCOPE)
      return()
    endif()
    separate_arguments(${features} UNIX_COMMAND "${words}")
  endforeach()
  if(none)
    list(REMOVE_ITEM every ${none})
  endif()
  set(${variable} ${every} PARENT_SCOPE)
endfunction()

find_program(ANIMACOES_DPKG_BUILDFLAGS dpkg-buildflags DOC "Debian's build flags, where this system has them")
set(hardening_compile)
set(hardening_link)
if(ANIMACOES_DPKG_BUILDFLAGS)
  animacoes_dpkg_hardening(hardening_preprocessor CPPFLAGS)
  animacoes_dpkg_hardening(hardening_compile CXXFLAGS)
  animacoes_dpkg_hardening(hardening_link LDFLAGS)
  list(APPEND hardening_compile ${hardening_preprocessor})
endif()

# _FORTIFY_SOURCE at dpkg's level, 2 without it; set apart below, as it needs optimisation.
set(hardening_fortify 2)
foreach(word ${hardening_compile})
  if(word MATCHES "^-D_FORTIFY_SOURCE=([0-9]+)$")
    set(hardening_fortify ${CMAKE_MATCH_1})
  endif()
endforeach()
list(FILTER hardening_compile EXCLUDE REGEX "^-D_FORTIFY_SOURCE=")

foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  if(NOT flag IN_LIST hardening_compile)
    string(MAKE_C_IDENTIFIER "ANIMACOES_CXX_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      list(APPEND hardening_compile ${flag})
    endif()
  endif()
endforeach()

# ANIMACOES_FORTIFY: the definition of _FORTIFY_SOURCE, for the program's own targets to take.
# Some compilers (Ubuntu's) define it themselves when they optimise, as may CMAKE_CXX_FLAGS: a
# second definition would be a warning in every file, and a level other than theirs. glibc checks
# nothing without optimisation, and warns in every file that it cannot.
set(ANIMACOES_FORTIFY)
if(ANIMACOES_HARDENING)
  add_compile_options(${hardening_compile})
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error not fortified\n#endif\nint main() {}"
                            ANIMACOES_CXX_FORTIFIES)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT ANIMACOES_CXX_FORTIFIES)
    set(ANIMACOES_FORTIFY $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=${hardening_fortify}>)
  endif()
endif()

list(APPEND hardening_link -Wl,-z,relro -Wl,-z,now)
list(REMOVE_DUPLICATES hardening_link)
add_link_options(${hardening_link})
if(ANIMACOES_HARDENING AND ANIMACOES_CXX_FORTIFIES)
  message(STATUS "Hardening: ${hardening_compile}, _FORTIFY_SOURCE as the compiler sets it; linking with ${hardening_link}")
elseif(ANIMACOES_HARDENING)
  message(STATUS "Hardening: ${hardening_compile}, _FORTIFY_SOURCE=${hardening_fortify}; linking with ${hardening_link}")
else()
  message(STATUS "Hardening: linking with ${hardening_link} alone (ANIMACOES_HARDENING is off)")
endif()
