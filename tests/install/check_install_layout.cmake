# Installs the build in BUILD_DIR under PREFIX (emptied first) and checks that every file is in
# place: the programs, the stock pictures, the icon, and a desktop entry whose launcher starts
# the program from the folder that holds VMR-data.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install_layout.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

function(is_executable path result)
  execute_process(COMMAND test -x "${path}" RESULT_VARIABLE status)
  if(status EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(failures "")
foreach(program bin/velmora bin/velmora-cli bin/velmora-launch)
  is_executable("${PREFIX}/${program}" executable)
  if(NOT executable)
    list(APPEND failures "${program} is missing or not executable")
  endif()
endforeach()
foreach(file share/velmora/VMR-data/empty_pic.bmp share/velmora/VMR-data/msfs2002_logo.bmp
             share/velmora/VMR-data/ms_logo.bmp share/icons/hicolor/64x64/apps/velmora.png
             share/applications/velmora.desktop)
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND failures "${file} is missing")
  endif()
endforeach()

if(EXISTS "${PREFIX}/share/applications/velmora.desktop")
  file(STRINGS "${PREFIX}/share/applications/velmora.desktop" entry)
  foreach(line "Exec=${PREFIX}/bin/velmora-launch" "Icon=velmora" "Terminal=false" "Categories=Graphics;")
    if(NOT line IN_LIST entry)
      list(APPEND failures "the desktop entry lacks the line ${line}")
    endif()
  endforeach()
endif()

# Without a display the program says so and ends: the launcher found its folder and started it.
is_executable("${PREFIX}/bin/velmora-launch" launcher_executable)
if(launcher_executable)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                          "${PREFIX}/bin/velmora-launch"
                  WORKING_DIRECTORY "${PREFIX}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT errors MATCHES "^velmora: no display found")
    list(APPEND failures "velmora-launch did not start velmora (exit ${result}): ${errors}")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "The installed tree under ${PREFIX} is not as it should be:\n  ${report}")
endif()
message(STATUS "Installed tree under ${PREFIX} is complete")
