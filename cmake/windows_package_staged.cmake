# Run by CPack once the files are staged, before it packs them, for each package as it is made.
# SDL's DLLs lose their symbols and debugging sections, which CPack's stripping leaves in what this
# project did not build: 2.0 and 0.85 MB in place of 2.9 and 1.1. Then every file's time is the
# commit's (SOURCE_DATE_EPOCH, which make windows sets), as strip's time stamp in the DLLs is: two
# builds of one commit make the same zip and the same installer.
foreach(dll SDL2.dll SDL2_ttf.dll)
  execute_process(COMMAND ${CPACK_ANIMACOES_STRIP} --strip-unneeded ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${dll}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${staged}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
