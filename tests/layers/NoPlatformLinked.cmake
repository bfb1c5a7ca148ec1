# Fails when PROGRAM loads SDL, curl or a JVM: the libraries it was linked with, as the loader sees them.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "lib(SDL2[^ ]*|curl[^ ]*|jvm[^ ]*)" platform "${libraries}")
if(platform)
  message(FATAL_ERROR "${PROGRAM} links platform libraries: ${platform}")
endif()
