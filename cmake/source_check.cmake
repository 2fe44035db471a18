# add_source_check(<target> <script> <root> <comment> [-D<name>=<value>...]): a check of the source
# tree under <root> that every build runs before the libraries given to it with add_dependencies():
# <script> run with cmake -DROOT=<root> -DSTAMP=<file it touches once it passes> and the definitions
# given, again whenever a file of the tree, or the script, changes.
function(add_source_check target script root comment)
  # Globbed again at every build, so that a new file is checked too.
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${root}/*.h" "${root}/*.cpp")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DSTAMP=${stamp} ${ARGN} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "${comment}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
