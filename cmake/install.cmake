# What `cmake --install` puts under the prefix besides velmora-cli (installed by src/cli):
#   bin/velmora, bin/velmora-launch          the program, and the command that starts it
#   share/velmora/VMR-data/                  its stock pictures
#   share/applications/velmora.desktop       the desktop entry
#   share/icons/hicolor/64x64/apps/velmora.png
# velmora reads ./VMR-data, so velmora-launch changes to share/velmora first; it finds that
# folder from its own place, so the installed tree can be moved as a whole.
if(NOT VELMORA_BUILD_GUI)
  return()
endif()

set(velmora_data_dir ${CMAKE_INSTALL_DATADIR}/velmora)
install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/VMR-data DESTINATION ${velmora_data_dir} FILES_MATCHING PATTERN "*.bmp")
install(FILES ${PROJECT_SOURCE_DIR}/resources/velmora.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

file(RELATIVE_PATH data_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${velmora_data_dir}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/velmora-launch @ONLY CONTENT [=[#!/bin/sh
# Starts velmora in the folder that holds its stock pictures, VMR-data.
bin=$(dirname "$(readlink -f "$0")")
cd "$bin/@data_from_bin@" && exec "$bin/velmora" "$@"
]=])
install(PROGRAMS ${PROJECT_BINARY_DIR}/velmora-launch DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names the launcher by its full path, which is known only when installing
# (cmake --install --prefix may give another prefix than the configured one).
set(desktop_entry_source ${PROJECT_SOURCE_DIR}/resources/velmora.desktop)
set(desktop_entry_staged ${PROJECT_BINARY_DIR}/install/velmora.desktop)
string(CONFIGURE [=[
  file(READ "@desktop_entry_source@" entry)
  string(REPLACE "Exec=velmora-launch" "Exec=${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/velmora-launch" entry "${entry}")
  file(WRITE "@desktop_entry_staged@" "${entry}")
  file(INSTALL "@desktop_entry_staged@" DESTINATION "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications")
]=] install_desktop_entry @ONLY)
install(CODE "${install_desktop_entry}")
