# Run by CPack on the staged tree before it packs it: the package's program is stripped as
# Debian's own are (the build's keeps its symbols for the tests and the debugger), it uses
# Debian's own FreeSans Bold (its Depends names fonts-freefont-ttf) through a link where the
# program looks for its font, and its copyright file names only what it ships. Without
# dpkg-shlibdeps and file, CPack would pack a Depends without SDL's libraries and say nothing: a
# package that installs where the program cannot start. It is refused instead.
foreach(tool dpkg-shlibdeps file)
  unset(tool_path)
  find_program(tool_path ${tool} NO_CACHE)
  if(NOT tool_path)
    message(FATAL_ERROR "${tool} is missing, and without it the package's dependencies on its libraries "
                        "cannot be computed: install dpkg-dev and file (make package does)")
  endif()
endforeach()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(font "${root}/${CPACK_ANIMACOES_FONT}")
if(NOT EXISTS "${font}")
  message(FATAL_ERROR "no font at ${font} in the staged tree")
endif()
file(REMOVE "${font}")
file(CREATE_LINK "${CPACK_ANIMACOES_FONT_LINK}" "${font}" SYMBOLIC)
configure_file("${CPACK_ANIMACOES_PACKAGE_COPYRIGHT}" "${root}/${CPACK_ANIMACOES_DOCDIR}/copyright" COPYONLY)
execute_process(COMMAND "${CPACK_ANIMACOES_STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded
                        "${root}/${CPACK_ANIMACOES_PROGRAM}" COMMAND_ERROR_IS_FATAL ANY)
