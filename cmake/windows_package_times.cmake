# Run by CPack once the files are staged, before it packs them: every file's time is the commit's
# (SOURCE_DATE_EPOCH, which make windows sets), so that two builds of one commit make the same zip.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${staged}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
