# The Windows packages' names: animacoes-<version>-windows-x64.zip and animacoes-<version>-setup.exe.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME animacoes-${CPACK_ANIMACOES_VERSION}-windows-x64)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME animacoes-${CPACK_ANIMACOES_VERSION}-setup)
endif()
