# The Windows build: a GUI program with its icon, version information and manifest, the MinGW
# runtime linked in; and the zip and the NSIS installer that CPack makes, each holding the program,
# SDL's two DLLs, the font and every licence.
enable_language(RC)

# The icon from the desktop's SVG, at the sizes Windows shows.
find_program(ANIMACOES_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ANIMACOES_ICOTOOL icotool REQUIRED)
set(ANIMACOES_ICON ${CMAKE_BINARY_DIR}/windows/animacoes.ico)
set(icon_pngs)
foreach(size 16 24 32 48 64 256)
  set(png ${CMAKE_BINARY_DIR}/windows/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${ANIMACOES_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/data/animacoes.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/data/animacoes.svg VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${ANIMACOES_ICON}
  COMMAND ${ANIMACOES_ICOTOOL} -c -o ${ANIMACOES_ICON} ${icon_pngs}
  DEPENDS ${icon_pngs} VERBATIM)

set(ANIMACOES_WINDOWS_VERSION ${PROJECT_VERSION}.0)
string(REPLACE "." "," ANIMACOES_WINDOWS_VERSION_COMMAS ${ANIMACOES_WINDOWS_VERSION})
set(ANIMACOES_MANIFEST ${CMAKE_BINARY_DIR}/windows/animacoes.manifest)
configure_file(src/platform/windows/animacoes.manifest ${ANIMACOES_MANIFEST} @ONLY)
configure_file(src/platform/windows/animacoes.rc.in ${CMAKE_BINARY_DIR}/windows/animacoes.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/animacoes.rc PROPERTIES
  OBJECT_DEPENDS "${ANIMACOES_ICON};${ANIMACOES_MANIFEST}")

# The same program as a screensaver: Windows starts animacoes.scr with /s, /p HWND or /c.
add_executable(animacoes_screensaver $<TARGET_OBJECTS:animacoes_entry>)
set_target_properties(animacoes_screensaver PROPERTIES OUTPUT_NAME animacoes SUFFIX .scr)
target_link_libraries(animacoes_screensaver PRIVATE animacoes_entry)
foreach(target animacoes animacoes_screensaver)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/windows/animacoes.rc)
  # SDL's WinMain hands main() its arguments in UTF-8.
  target_link_libraries(${target} PRIVATE SDL2::SDL2main)
  # libstdc++, libgcc and winpthreads inside the program: no runtime DLLs of MinGW's to ship.
  target_link_options(${target} PRIVATE -static)
endforeach()

# The libraries' licences, which tools/windows_libraries.sh put beside them.
find_path(ANIMACOES_WINDOWS_LICENCES SDL2_ttf.txt PATH_SUFFIXES licences REQUIRED
  DOC "The licences of the libraries built for Windows")
set(ANIMACOES_LICENCES
  ${CMAKE_SOURCE_DIR}/LICENSE animacoes.txt
  ${ANIMACOES_WINDOWS_LICENCES}/SDL2.txt SDL2.txt
  ${ANIMACOES_WINDOWS_LICENCES}/SDL2_ttf.txt SDL2_ttf.txt
  ${ANIMACOES_WINDOWS_LICENCES}/FreeType.txt FreeType.txt
  ${CMAKE_SOURCE_DIR}/data/copyright-font FreeSansBold.txt
  /usr/share/common-licenses/GPL-3 GPL-3.txt
  /usr/share/doc/mingw-w64-x86-64-dev/copyright MinGW-w64.txt
  /usr/share/doc/gcc-mingw-w64-base/copyright GCC-runtime.txt)
while(ANIMACOES_LICENCES)
  list(POP_FRONT ANIMACOES_LICENCES from to)
  install(FILES ${from} DESTINATION licences RENAME ${to})
endwhile()

install(TARGETS animacoes animacoes_screensaver RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS SDL2::SDL2 SDL2_ttf::SDL2_ttf RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/data/freesansbold.ttf DESTINATION .)
configure_file(data/windows/README.txt ${CMAKE_BINARY_DIR}/windows/README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/windows/README.txt DESTINATION .)

set(CPACK_GENERATOR "ZIP;NSIS")
# The binaries without their symbols: a third of their size.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME animacoes)
set(CPACK_PACKAGE_VENDOR "animacoes developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY animacoes)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# Each generator's file name, set where CPack runs it.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/windows_package_names.cmake)
set(CPACK_ANIMACOES_VERSION ${PROJECT_VERSION})
# SDL's DLLs stripped and the files' times set once they are staged, as each package is made.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/windows_package_staged.cmake)
set(CPACK_ANIMACOES_STRIP ${CMAKE_STRIP})
set(CPACK_ANIMACOES_WINDOWS_VERSION ${ANIMACOES_WINDOWS_VERSION})
# The installer is cmake/nsis/NSIS.template.in, in place of CPack's own: the choice of the current
# user or all users, one Start menu shortcut, Windows' language, version information.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/nsis)
# The script's own includes, beside it.
set(CPACK_ANIMACOES_NSIS_INCLUDES ${CMAKE_SOURCE_DIR}/cmake/nsis)
# The name of the Start menu's shortcut and of the program in Settings.
set(CPACK_NSIS_DISPLAY_NAME "Animações")
set(CPACK_NSIS_MUI_ICON ${ANIMACOES_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ANIMACOES_ICON})
include(CPack)
