# The Java side of the host bridge on a desktop JVM.
#
# Debian's JDK has no default-java link unless default-jdk is installed, so
# the plain JNI search can miss it; the JDK that javac belongs to is asked
# for then. Only libjvm is needed: the bridge never touches AWT.
if(NOT JNI_FOUND AND Java_JAVAC_EXECUTABLE)
  get_filename_component(_cradlekin_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(_cradlekin_jdk "${_cradlekin_javac}/../.." ABSOLUTE)
  set(JAVA_HOME "${_cradlekin_jdk}")
  unset(JNI_FIND_REQUIRED_AWT)  # left over from the first, default search
  find_package(JNI COMPONENTS JVM)
endif()

if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(STATUS "No JDK found: the JNI host bridge and its tests are not built")
  return()
endif()

# The library's Java side (android/java) and the host classes the JNI tests
# call (android/host-test), compiled into the build tree.
file(GLOB_RECURSE CRADLEKIN_HOST_TEST_JAVA CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/android/java/*.java ${PROJECT_SOURCE_DIR}/android/host-test/*.java)
set(CRADLEKIN_HOST_TEST_CLASSES ${PROJECT_BINARY_DIR}/java/host-test)
set_property(GLOBAL PROPERTY CRADLEKIN_HOST_TEST_CLASSES ${CRADLEKIN_HOST_TEST_CLASSES})
add_custom_command(
  OUTPUT ${CRADLEKIN_HOST_TEST_CLASSES}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CRADLEKIN_HOST_TEST_CLASSES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CRADLEKIN_HOST_TEST_CLASSES}
  # Release 11 loads on any newer JVM that FindJNI may have picked.
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -encoding UTF-8 -d ${CRADLEKIN_HOST_TEST_CLASSES}
          ${CRADLEKIN_HOST_TEST_JAVA}
  COMMAND ${CMAKE_COMMAND} -E touch ${CRADLEKIN_HOST_TEST_CLASSES}.stamp
  DEPENDS ${CRADLEKIN_HOST_TEST_JAVA}
  COMMENT "Compiling the Java test host classes"
  VERBATIM)
add_custom_target(cradlekin_host_test_classes ALL DEPENDS ${CRADLEKIN_HOST_TEST_CLASSES}.stamp)

# jni_tests is defined later (tests/); wire it once the whole project is read.
function(cradlekin_wire_jni_tests)
  if(TARGET jni_tests)
    get_property(classes GLOBAL PROPERTY CRADLEKIN_HOST_TEST_CLASSES)
    add_dependencies(jni_tests cradlekin_host_test_classes)
    target_compile_definitions(jni_tests PRIVATE CRADLEKIN_HOST_TEST_CLASSES="${classes}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL cradlekin_wire_jni_tests)
