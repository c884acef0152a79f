# What both Windows targets share, for the triplet the including toolchain file names: Debian's
# mingw-w64 compilers of the posix-thread flavour (whose libstdc++ has std::thread and
# std::mutex), the mingw folders and the picture libraries `make windows-deps` cross-builds into
# out/windows-deps/<triplet>.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${velmora_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velmora_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${velmora_mingw_triplet}-windres)

get_filename_component(velmora_windows_deps ${CMAKE_CURRENT_LIST_DIR}/../../out/windows-deps/${velmora_mingw_triplet} ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${velmora_mingw_triplet} ${velmora_windows_deps})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and tools built here run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
