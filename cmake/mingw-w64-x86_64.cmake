# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, its POSIX thread model (std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The libraries built for Windows are found in the prefix given on the command line, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Windows' address-space randomisation, anywhere in the 64-bit space, and data that never runs:
# binutils' defaults since 2.36, named so that they hold whatever the linker's (with the base
# relocations that let an image move, which -static programs keep too).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--dynamicbase,--high-entropy-va,--nxcompat")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--dynamicbase,--high-entropy-va,--nxcompat")
