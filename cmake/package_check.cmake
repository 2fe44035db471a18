# Run by CPack on each package it made: a package whose Depends lacks SDL's libraries would install
# where the program cannot start (dpkg-shlibdeps missing or failing gives such a Depends without a
# word). Such a package is removed, and the build fails.
foreach(package ${CPACK_PACKAGE_FILES})
  execute_process(COMMAND dpkg-deb -f "${package}" Depends OUTPUT_VARIABLE depends RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(library libsdl2-2.0-0 libsdl2-ttf-2.0-0)
    if(NOT status EQUAL 0 OR NOT depends MATCHES "(^|[ ,])${library} ")
      file(REMOVE "${package}")
      message(FATAL_ERROR "${package} does not depend on ${library} (Depends: ${depends}): its library "
                          "dependencies were not computed; removed")
    endif()
  endforeach()
endforeach()
