# Run by CPack on the staged tree before it packs it: the package's program is stripped as
# Debian's own are (the build's keeps its symbols for the tests and the debugger), it uses
# Debian's own FreeSans Bold (its Depends names fonts-freefont-ttf) through a link where the
# program looks for its font, and its copyright file names only what it ships.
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
