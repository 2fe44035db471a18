# The program hardened as Debian builds its packages: each of PROGRAMS, as Debian's hardening-check
# reads it, is position-independent, has the stack protector, fortified functions, and read-only
# relocations bound at start-up, and the control-flow marking where any program can have it.
# Stack-clash probes show only in frames larger than a page, which the program has none of, and
# the marking is lost to start files that lack it: so each source of src/ in each of
# COMPILE_COMMANDS is compiled with every one of Debian's hardening flags that COMPILER has.
# RELEASE_BUILD, a build folder, adds its program and its compile commands where it was built.
# cmake -DPROGRAMS=<ELF>... [-DCOMPILE_COMMANDS=<compile_commands.json>...] [-DRELEASE_BUILD=<folder>]
#       -DSOURCE_DIR=<tree> -DCOMPILER=<c++> -P hardening_test.cmake
cmake_minimum_required(VERSION 3.25)
if(RELEASE_BUILD AND EXISTS ${RELEASE_BUILD}/animacoes)
  list(APPEND PROGRAMS ${RELEASE_BUILD}/animacoes)
  list(APPEND COMPILE_COMMANDS ${RELEASE_BUILD}/compile_commands.json)
endif()
find_program(hardening_check hardening-check NO_CACHE)
if(NOT hardening_check)
  message(FATAL_ERROR "hardening-check is missing: install devscripts (make test does)")
endif()

# compiler_takes(<variable> <flag>...): those of the flags that COMPILER takes.
function(compiler_takes variable)
  set(taken)
  foreach(flag ${ARGN})
    execute_process(COMMAND ${COMPILER} -Werror ${flag} -x c++ -fsyntax-only /dev/null RESULT_VARIABLE status
                    OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      list(APPEND taken ${flag})
    endif()
  endforeach()
  set(${variable} ${taken} PARENT_SCOPE)
endfunction()

set(failures)
# What no program here can have: the control-flow marking of CET (x86) or of branch protection
# (Arm) that an empty program, compiled for them, lacks, as the C runtime's start files do that
# are linked into every program (Debian 12's and 13's lack CET's). hardening-check, from Debian
# 13's on, asks for both on every processor; they are not asked of the program where the empty
# one lacks them.
string(RANDOM LENGTH 8 suffix)
set(empty /tmp/animacoes-hardening-${suffix})
file(WRITE ${empty}.cpp "int main() {}\n")
compiler_takes(empty_flags -fcf-protection -mbranch-protection=standard)
execute_process(COMMAND ${COMPILER} ${empty_flags} ${empty}.cpp -o ${empty} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${hardening_check} ${empty} OUTPUT_VARIABLE empty_report ERROR_VARIABLE empty_report)
file(REMOVE ${empty} ${empty}.cpp)
set(expected "Position Independent Executable: yes" "Stack protected: yes" "Fortify Source functions: yes"
             "Read-only relocations: yes" "Immediate binding: yes")
set(options)
foreach(pair "Control flow integrity;--nocfprotection" "Branch Protection;--nobranchprotection")
  list(GET pair 0 feature)
  list(GET pair 1 option)
  if(empty_report MATCHES "${feature}: yes")
    list(APPEND expected "${feature}: yes")
  elseif(empty_report MATCHES "${feature}:")
    list(APPEND options ${option})
  endif()
endforeach()
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${hardening_check} ${options} ${program} RESULT_VARIABLE status OUTPUT_VARIABLE report
                  ERROR_VARIABLE report)
  set(missing)
  foreach(line ${expected})
    string(FIND "${report}" "${line}" at)
    if(at EQUAL -1)
      list(APPEND missing "\"${line}\"")
    endif()
  endforeach()
  if(missing OR NOT status EQUAL 0)
    list(JOIN missing ", " missing)
    list(APPEND failures "${program}: hardening-check ended with ${status}, without ${missing}:\n${report}")
  endif()
endforeach()

compiler_takes(flags -fstack-protector-strong -fstack-clash-protection -fcf-protection)
foreach(commands ${COMPILE_COMMANDS})
  file(READ ${commands} json)
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  set(sources)
  foreach(flag ${flags})
    set(without${flag})
  endforeach()
  foreach(index RANGE ${last})
    string(JSON file GET "${json}" ${index} file)
    if(NOT file MATCHES "^${SOURCE_DIR}/src/")
      continue()
    endif()
    list(APPEND sources ${file})
    string(JSON command GET "${json}" ${index} command)
    separate_arguments(words UNIX_COMMAND "${command}")
    foreach(flag ${flags})
      # The last word of the flag's kind decides, as for the compiler: a later -fno-... or a weaker
      # -fstack-protector takes it back.
      string(REGEX REPLACE "^-f(.*-protect[a-z]*).*" "\\1" kind ${flag})
      set(final)
      foreach(word ${words})
        if(word MATCHES "^-f(no-)?${kind}")
          set(final ${word})
        endif()
      endforeach()
      if(NOT final STREQUAL flag AND NOT final MATCHES "^-f(stack-protector-all|cf-protection=full)$")
        list(APPEND without${flag} ${file})
      endif()
    endforeach()
  endforeach()
  list(LENGTH sources compiled)
  if(compiled EQUAL 0)
    list(APPEND failures "${commands} compiles no source of ${SOURCE_DIR}/src")
  endif()
  foreach(flag ${flags})
    if(without${flag})
      list(LENGTH without${flag} missing)
      list(GET without${flag} 0 first)
      list(APPEND failures "${commands}: ${missing} of its ${compiled} sources of src/ lack ${flag}, ${first} among them")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
