# The web build: the program as a page, its script and WebAssembly with the font preloaded beside
# them, its icon, and their zip to put on any static host.

# The frame wait and the event waits sleep as on the desktop: Asyncify sets the program's stack
# aside while the browser has its turn, in emscripten_sleep and in the still menu's wait for a
# change (web/door.cpp). The program's end is the page's: its runtime ends with it.
target_link_options(animacoes PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IMPORTS=wait_for_a_change
  -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME -sENVIRONMENT=web
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data/freesansbold.ttf@/data/freesansbold.ttf")
set_target_properties(animacoes PROPERTIES LINK_DEPENDS ${CMAKE_BINARY_DIR}/data/freesansbold.ttf)
configure_file(src/platform/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(data/animacoes.svg ${CMAKE_BINARY_DIR}/animacoes.svg COPYONLY)

# Each library's licence and the font's, as the page's zip carries them.
find_path(ANIMACOES_WEB_LICENCES SDL2_ttf.txt PATH_SUFFIXES licences REQUIRED
  DOC "The licences of the libraries built for the browser")
set(ANIMACOES_LICENCES
  ${CMAKE_SOURCE_DIR}/LICENSE animacoes.txt
  ${ANIMACOES_WEB_LICENCES}/SDL2.txt SDL2.txt
  ${ANIMACOES_WEB_LICENCES}/SDL2_ttf.txt SDL2_ttf.txt
  ${ANIMACOES_WEB_LICENCES}/FreeType.txt FreeType.txt
  ${CMAKE_SOURCE_DIR}/data/copyright-font FreeSansBold.txt
  /usr/share/common-licenses/GPL-3 GPL-3.txt)
set(licence_files)
while(ANIMACOES_LICENCES)
  list(POP_FRONT ANIMACOES_LICENCES from to)
  configure_file(${from} ${CMAKE_BINARY_DIR}/licences/${to} COPYONLY)
  list(APPEND licence_files licences/${to})
endwhile()

set(ANIMACOES_WEB_ZIP ${CMAKE_BINARY_DIR}/animacoes-${PROJECT_VERSION}-web.zip)
set(page_files index.html animacoes.svg animacoes.js animacoes.wasm animacoes.data ${licence_files})
add_custom_command(OUTPUT ${ANIMACOES_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ANIMACOES_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ANIMACOES_WEB_ZIP} --format=zip -- ${page_files}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS animacoes ${CMAKE_BINARY_DIR}/index.html
  COMMENT "The page's zip: ${ANIMACOES_WEB_ZIP}" VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${ANIMACOES_WEB_ZIP})
