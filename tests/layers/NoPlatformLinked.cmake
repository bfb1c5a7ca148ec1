# Fails when PROGRAM loads SDL, curl or a JVM: the libraries it was linked with, as the loader sees them.
# LIST_COMMAND lists them for a program of another machine (its own loader's --list, emulated); ldd otherwise.
if(NOT LIST_COMMAND)
  set(LIST_COMMAND ldd)
endif()
execute_process(COMMAND ${LIST_COMMAND} ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LIST_COMMAND} ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "lib(SDL2[^ ]*|curl[^ ]*|jvm[^ ]*)" platform "${libraries}")
if(platform)
  message(FATAL_ERROR "${PROGRAM} links platform libraries: ${platform}")
endif()
