# Cross-building for 64-bit ARM Linux on a Debian machine: Debian's
# aarch64-linux-gnu compilers, the arm64 development packages installed
# beside the machine's own (multiarch, found under the aarch64-linux-gnu
# library folders), and qemu-aarch64 to run what is built (tools/test-arm64.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# No -L: the programs find the arm64 C library where multiarch puts it
# (/lib/ld-linux-aarch64.so.1), the one their other libraries were built
# against. Pointing the emulator at the cross compiler's own copy mixes two C
# libraries in one process, and thread start-up hangs.
find_program(CRADLEKIN_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CRADLEKIN_QEMU_AARCH64})
# The arm64 programs' loader; run emulated with --list it does what ldd does.
set(CRADLEKIN_TARGET_LOADER /lib/ld-linux-aarch64.so.1)

# Programs (code generators, javac, the shell) are the machine's own;
# libraries, headers and packages come from the arm64 folders only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/include/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
