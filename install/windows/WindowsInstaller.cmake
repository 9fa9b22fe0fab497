# install.exe for Windows: the same registration over the system's registry,
# the system's message boxes and a plain Win32 how-to window. The entries of
# the Linux file managers have no place here.

# The desktop, its window and what the program reads of its own process.
tonvale_add_library(install_windows SOURCES
  windows/command_line_arguments.cpp
  windows/converter_beside_installer.cpp
  windows/howto_picture.cpp
  windows/howto_window.cpp
  windows/unattended_installer_desktop.cpp
  windows/win32_installer_desktop.cpp
  LINK install_registration tonvale_common
  PRIVATE_LINK windowscodecs ole32 shell32 gdi32 user32)

# The picture and the icon, for the program and for the window's tests.
configure_file(windows/install_pictures.rc.in install_pictures.rc @ONLY)
add_library(install_pictures OBJECT "${CMAKE_CURRENT_BINARY_DIR}/install_pictures.rc")
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/install_pictures.rc" PROPERTIES
  OBJECT_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/resources/install.ico;${CMAKE_CURRENT_SOURCE_DIR}/resources/howto.jpg;${CMAKE_CURRENT_SOURCE_DIR}/windows/resource_ids.h")

configure_file(windows/install.exe.manifest.in install.exe.manifest @ONLY)
configure_file(windows/install_program.rc.in install_program.rc @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/install_program.rc" PROPERTIES
  OBJECT_DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/install.exe.manifest")

# A windowed program (no console) with a wide-character entry.
add_executable(tonvale_install WIN32 windows/install_main.cpp
  "${CMAKE_CURRENT_BINARY_DIR}/install_program.rc")
tonvale_header_trees(tonvale_install PRIVATE)
set_target_properties(tonvale_install PROPERTIES OUTPUT_NAME install)
target_link_options(tonvale_install PRIVATE -municode)
target_link_libraries(tonvale_install PRIVATE install_windows install_pictures install_registration
  tonvale_registry tonvale_options)
