# expect_build(<build folder> <what> <builds|fails> <message> <failures variable>): builds the
# folder, and adds to the list of failures where the build did not end as expected, or failed
# without saying the message.
function(expect_build build what expected message result)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(found ${${result}})
  if(expected STREQUAL "fails")
    string(FIND "${output}" "${message}" at)
    if(status EQUAL 0 OR at EQUAL -1)
      list(APPEND found "${what}: the build should fail, saying \"${message}\"; it said:\n${output}")
    endif()
  elseif(NOT status EQUAL 0)
    list(APPEND found "${what}: the build should pass; it said:\n${output}")
  endif()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# configure_fixture(<tree> <generator>): configures the fixture's build in <tree>/build, or fails
# with what the configuration said.
function(configure_fixture tree generator)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${tree}" -B "${tree}/build" -G "${generator}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The fixture does not configure:\n${output}")
  endif()
endfunction()
