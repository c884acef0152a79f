# Installs the build in BUILD_DIR under PREFIX (emptied first) and checks that every file is in
# place (the programs, the stock pictures, the desktop entry, the description, the icons, the
# manual pages) and that the installed programs find their stock pictures from another folder.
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
foreach(program bin/velmora bin/velmora-cli)
  is_executable("${PREFIX}/${program}" executable)
  if(NOT executable)
    list(APPEND failures "${program} is missing or not executable")
  endif()
endforeach()
set(expected_files share/velmora/VMR-data/empty_pic.bmp share/velmora/VMR-data/msfs2002_logo.bmp
    share/velmora/VMR-data/ms_logo.bmp share/applications/velmora.desktop
    share/metainfo/example.kestelwyn.velmora.metainfo.xml share/man/man1/velmora.1 share/man/man1/velmora-cli.1)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected_files share/icons/hicolor/${size}x${size}/apps/velmora.png)
endforeach()
foreach(file IN LISTS expected_files)
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND failures "${file} is missing")
  endif()
endforeach()

if(EXISTS "${PREFIX}/share/applications/velmora.desktop")
  file(STRINGS "${PREFIX}/share/applications/velmora.desktop" entry)
  foreach(line "Exec=velmora %f" "Icon=velmora" "Terminal=false")
    if(NOT line IN_LIST entry)
      list(APPEND failures "the desktop entry lacks the line ${line}")
    endif()
  endforeach()
endif()

# Started from a folder without VMR-data, the installed velmora-cli takes the installed stock
# pictures: its splash screen is the one made with --data naming them.
set(elsewhere "${PREFIX}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
execute_process(COMMAND "${PREFIX}/bin/velmora-cli" compose "${PREFIX}/share/velmora/VMR-data/ms_logo.bmp" found.bmp
                WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE found_result ERROR_VARIABLE found_errors)
execute_process(COMMAND "${PREFIX}/bin/velmora-cli" compose "${PREFIX}/share/velmora/VMR-data/ms_logo.bmp" given.bmp
                        --data "${PREFIX}/share/velmora/VMR-data"
                WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE given_result ERROR_VARIABLE given_errors)
if(NOT found_result EQUAL 0 OR NOT given_result EQUAL 0)
  list(APPEND failures "velmora-cli compose outside the data folder failed: ${found_errors}${given_errors}")
else()
  file(SHA256 "${elsewhere}/found.bmp" found_hash)
  file(SHA256 "${elsewhere}/given.bmp" given_hash)
  if(NOT found_hash STREQUAL given_hash)
    list(APPEND failures "velmora-cli did not take the installed stock pictures")
  endif()
endif()

# Without a display the program says so and ends: it is installed whole, libraries found.
is_executable("${PREFIX}/bin/velmora" velmora_executable)
if(velmora_executable)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                          "${PREFIX}/bin/velmora"
                  WORKING_DIRECTORY "${elsewhere}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT errors MATCHES "^velmora: no display found")
    list(APPEND failures "velmora did not start (exit ${result}): ${errors}")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "The installed tree under ${PREFIX} is not as it should be:\n  ${report}")
endif()
message(STATUS "Installed tree under ${PREFIX} is complete")
