# jni.h for a library a Java VM loads, without a JVM to link: an NDK's
# sysroot has it, and so has any JDK's include folder (with jni_md.h beside
# it, in include/linux). CRADLEKIN_JNI_INCLUDE_DIR points at another one.
set(CRADLEKIN_JNI_INCLUDE_DIR "" CACHE PATH "Folder holding jni.h (found in the sysroot or a JDK when empty)")
file(GLOB _cradlekin_jdk_includes /usr/lib/jvm/*/include)
find_path(CRADLEKIN_JNI_H jni.h HINTS ${CRADLEKIN_JNI_INCLUDE_DIR} $ENV{JAVA_HOME}/include PATHS ${_cradlekin_jdk_includes})
if(NOT CRADLEKIN_JNI_H)
  message(FATAL_ERROR "The device library needs jni.h: set CRADLEKIN_JNI_INCLUDE_DIR to the folder that holds it")
endif()
set(CRADLEKIN_JNI_INCLUDE_DIRS ${CRADLEKIN_JNI_H})
# A JDK's jni.h includes its machine-dependent half; the NDK's stands alone.
file(STRINGS ${CRADLEKIN_JNI_H}/jni.h _cradlekin_jni_md REGEX "#include[ \t]+[\"<]jni_md.h")
if(_cradlekin_jni_md)
  find_path(CRADLEKIN_JNI_MD_H jni_md.h HINTS ${CRADLEKIN_JNI_H} ${CRADLEKIN_JNI_H}/linux NO_DEFAULT_PATH)
  if(NOT CRADLEKIN_JNI_MD_H)
    message(FATAL_ERROR "${CRADLEKIN_JNI_H}/jni.h includes jni_md.h, which is neither beside it nor in linux/")
  endif()
  list(APPEND CRADLEKIN_JNI_INCLUDE_DIRS ${CRADLEKIN_JNI_MD_H})
endif()
message(STATUS "The device library compiles against ${CRADLEKIN_JNI_H}/jni.h and links no JVM")
