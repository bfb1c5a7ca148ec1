#error "a platform header (jni.h) was included where the layers forbid it: only engine/backends/ may see it"
