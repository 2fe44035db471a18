# The Linux install: the program under bin/, its data, desktop entries, manual page and changelog, the
# screensavers' files, and the Debian package that CPack makes of them.
# The manual pages, the AppStream metadata and the changelog, each built from the version above and
# CHANGELOG.md, so that an edit of either is built again without a new configuration.
set(ANIMACOES_MAINTAINER "animacoes developers <developers@animacoes.example.org>")
set(ANIMACOES_RELEASE_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake)
set(ANIMACOES_RELEASE_FILES)
foreach(pair "data/animacoes.1.in;man/animacoes.1.gz" "data/animacoes-xscreensaver.1.in;man/animacoes-xscreensaver.1.gz"
             "data/org.example.animacoes.metainfo.xml.in;org.example.animacoes.metainfo.xml")
  list(GET pair 0 template)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DTEMPLATE=${CMAKE_SOURCE_DIR}/${template}
            -DPROJECT_VERSION=${PROJECT_VERSION} -DOUTPUT=${CMAKE_BINARY_DIR}/${output} -P ${ANIMACOES_RELEASE_SCRIPT}
    DEPENDS ${CMAKE_SOURCE_DIR}/${template} ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${ANIMACOES_RELEASE_SCRIPT} VERBATIM)
  list(APPEND ANIMACOES_RELEASE_FILES ${CMAKE_BINARY_DIR}/${output})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DMAINTAINER=${ANIMACOES_MAINTAINER}
          -DOUTPUT=${CMAKE_BINARY_DIR}/changelog.gz -P ${ANIMACOES_RELEASE_SCRIPT}
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${ANIMACOES_RELEASE_SCRIPT} VERBATIM)
list(APPEND ANIMACOES_RELEASE_FILES ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_target(release_files ALL DEPENDS ${ANIMACOES_RELEASE_FILES})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS data/copyright data/copyright-font)
# A plain install carries the font, and its copyright says so.
file(READ data/copyright ANIMACOES_COPYRIGHT)
file(READ data/copyright-font ANIMACOES_FONT_COPYRIGHT)
file(WRITE ${CMAKE_BINARY_DIR}/copyright "${ANIMACOES_COPYRIGHT}${ANIMACOES_FONT_COPYRIGHT}")

install(TARGETS animacoes RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/data/freesansbold.ttf DESTINATION ${ANIMACOES_DATA_DIR})
install(FILES data/org.example.animacoes.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/org.example.animacoes.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/animacoes.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/man/animacoes.1.gz ${CMAKE_BINARY_DIR}/man/animacoes-xscreensaver.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# For the screensavers. xscreensaver lists its hacks from its own defaults, which no other package
# may add to (Debian bug #572485): animacoes-xscreensaver adds the two animations to the user's
# ~/.xscreensaver, and the settings then describe them from the XML and run them, as
# mate-screensaver and xfce4-screensaver do from their entries, one for each animation, from
# xscreensaver's own folder of hacks, where a link names the program. The fireworks are a hack of
# their own there, animacoes-fireworks, which xscreensaver's settings describe from its own XML.
install(PROGRAMS data/animacoes-xscreensaver DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/animacoes.xml data/animacoes-fireworks.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES data/animacoes-screensaver.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers
  RENAME animacoes.desktop)
install(FILES data/animacoes-fireworks-screensaver.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers RENAME animacoes-fireworks.desktop)
set(ANIMACOES_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
file(RELATIVE_PATH ANIMACOES_HACK_LINK /${ANIMACOES_HACK_DIR} /${CMAKE_INSTALL_BINDIR}/animacoes)
install(DIRECTORY DESTINATION ${ANIMACOES_HACK_DIR})
install(PROGRAMS data/animacoes-fireworks DESTINATION ${ANIMACOES_HACK_DIR})
install(CODE "file(CREATE_LINK ${ANIMACOES_HACK_LINK} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ANIMACOES_HACK_DIR}/animacoes\" SYMBOLIC)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME animacoes)
set(CPACK_PACKAGE_CONTACT "${ANIMACOES_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# dpkg-shlibdeps gives libc and every library the binary links, with their versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-freefont-ttf")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_tree.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_check.cmake)
set(CPACK_ANIMACOES_PACKAGE_COPYRIGHT ${CMAKE_SOURCE_DIR}/data/copyright)
set(CPACK_ANIMACOES_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_ANIMACOES_PROGRAM ${CMAKE_INSTALL_BINDIR}/animacoes)
set(CPACK_ANIMACOES_STRIP ${CMAKE_STRIP})
set(CPACK_ANIMACOES_FONT ${ANIMACOES_DATA_DIR}/freesansbold.ttf)
file(RELATIVE_PATH CPACK_ANIMACOES_FONT_LINK /usr/${ANIMACOES_DATA_DIR} ${ANIMACOES_FONT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu of two animations: celestial bodies and fireworks")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A Portuguese menu that offers two animations: a thousand grey celestial\nbodies drifting, and fireworks rising from the bottom edge. The window fits\nthe desktop and the scene scales with it; F11 switches full screen.\n.\nBoth animations are screensavers of mate-screensaver and xfce4-screensaver\nonce installed. xscreensaver lists only its own hacks by itself: each user\nruns animacoes-xscreensaver once to add them to its settings.")
include(CPack)
