# What `cmake --install` (and so the Debian package) puts under the prefix besides velmora-cli,
# which src/cli installs:
#   bin/velmora                                       the program
#   share/velmora/VMR-data/                           its stock pictures, which both programs
#                                                     find from their own place
#   share/applications/velmora.desktop                the desktop entry, with "Open with"
#   share/metainfo/example.kestelwyn.velmora.metainfo.xml   the software centres' description
#   share/icons/hicolor/<size>/apps/velmora.png       the icon in the usual sizes
#   share/man/man1/velmora.1, velmora-cli.1           the manual pages
# The release date in the manual pages and the description is SOURCE_DATE_EPOCH's when it is
# set (the packages' builds set it from the commit), so the files are the same on every build.
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
set(velmora_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(velmora_staged ${PROJECT_BINARY_DIR}/packaging)

foreach(page velmora.1 velmora-cli.1)
  configure_file(${velmora_packaging}/${page} ${velmora_staged}/${page} @ONLY)
endforeach()
install(FILES ${velmora_staged}/velmora-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# On Windows the installer and the zip lay the programs out (packaging/windows-installer.nsi).
if(NOT VELMORA_BUILD_GUI OR WIN32)
  return()
endif()

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/VMR-data DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora
        FILES_MATCHING PATTERN "*.bmp")
install(FILES ${velmora_packaging}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(FILES ${velmora_staged}/velmora.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(metainfo example.kestelwyn.velmora.metainfo.xml)
configure_file(${velmora_packaging}/${metainfo} ${velmora_staged}/${metainfo} @ONLY)
install(FILES ${velmora_staged}/${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The 32-pixel icon enlarged or reduced pixel by pixel (it is drawn pixel by pixel), without the
# time chunks ImageMagick would add.
find_program(VELMORA_CONVERT convert REQUIRED)
set(icon_files "")
foreach(size 16 24 32 48 64 128 256)
  set(icon ${velmora_staged}/icons/${size}x${size}/velmora.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${velmora_staged}/icons/${size}x${size}
    COMMAND ${VELMORA_CONVERT} ${PROJECT_SOURCE_DIR}/resources/velmora_icon.bmp -filter point -resize ${size}x${size}
            -strip -define png:exclude-chunks=date,time PNG32:${icon}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/velmora_icon.bmp
    VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(velmora_icons ALL DEPENDS ${icon_files})
