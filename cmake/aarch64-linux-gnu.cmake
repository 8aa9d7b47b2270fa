# SPDX-License-Identifier: MIT
# Cross build for 64-bit Arm Linux with Debian's cross compiler (g++-aarch64-linux-gnu)
# against the arm64 libraries of Debian's multiarch (qt6-base-dev:arm64 and the others of
# `scripts/setup.sh arm64`). Qt's code generators (moc, rcc, uic) are the build machine's.
# The programs run under qemu-aarch64-static where the build runs one (the test discovery)
# and by ctest; with qemu registered with binfmt, they also start one another.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# The package's architecture and the libraries whose packages it depends on.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
# pkg-config (which Qt asks for xkbcommon) reads the arm64 libraries' files alone.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
