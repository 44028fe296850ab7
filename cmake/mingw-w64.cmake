# Cross-builds the Windows backend and its tests with mingw-w64 (x86-64).
# The -posix compilers have std::thread and std::mutex; everything is linked
# statically, since an exe that needs mingw's DLLs does not start under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The vault's libraries (OpenSSL, brotli, Argon2) come from the prefix that
# scripts/build-windows-deps prints, given as RVB_WINDOWS_DEPS (cache entry or
# environment). Libraries, headers, packages and pkg-config files are looked
# for only there and in mingw's own folder, never among the host's.
if(NOT RVB_WINDOWS_DEPS)
  set(RVB_WINDOWS_DEPS "$ENV{RVB_WINDOWS_DEPS}")
endif()
if(NOT RVB_WINDOWS_DEPS OR NOT EXISTS "${RVB_WINDOWS_DEPS}/lib/pkgconfig")
  message(FATAL_ERROR "RVB_WINDOWS_DEPS must name the prefix printed by scripts/build-windows-deps")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RVB_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${RVB_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${RVB_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Test programs run through Wine (see cmake/wine-run), after
# scripts/test-windows has started and warmed a wineserver.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
set(RVB_PLATFORM win CACHE STRING "Platform backend: gtk or win" FORCE)
