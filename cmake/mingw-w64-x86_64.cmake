# Cross-building the Windows programs on Debian with mingw-w64 (g++ with posix threads), linked statically so that
# they need no DLL beside them:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VK_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes and the threads library go into each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Libraries found are taken as archives, never as import libraries of DLLs.
set(ZLIB_USE_STATIC_LIBS ON)
