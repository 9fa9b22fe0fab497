# install.exe's tests under Wine. Tests that change the file classes of the
# Wine prefix itself (install.exe and the setup program, run as programs)
# take the lock "wine file classes", so that they never run side by side.

tonvale_add_wine_test(install_registration_test
  SOURCES ${registration_tests}
  LINK install_registration tonvale_registry_sandbox
  SEES_INSIDE install_registration tonvale_registry)

# Stands in for the converter where a test starts it: writes the arguments
# it got, one per line, into the file that TONVALE_RECORD_ARGUMENTS names.
add_executable(argument_recorder windows/argument_recorder.cpp)
target_link_options(argument_recorder PRIVATE -municode)
target_link_libraries(argument_recorder PRIVATE tonvale_options)

# The Win32 desktop and window, answered the way a person would, and the
# verb followed through Windows' own shell.
tonvale_add_wine_test(install_windows_test
  SOURCES windows/win32_installer_desktop_test.cpp windows/converter_verb_windows_test.cpp
  LINK install_windows install_pictures tonvale_registry_sandbox shell32 gdi32 user32
  SEES_INSIDE install_windows install_registration tonvale_registry)
target_compile_definitions(install_windows_test
  PRIVATE ARGUMENT_RECORDER="$<TARGET_FILE_NAME:argument_recorder>")
add_dependencies(install_windows_test argument_recorder)

# install.exe itself, run under Wine and checked with Wine's reg.exe.
add_test(NAME install_program_test
  COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/windows/install_program_test.sh"
          "$<TARGET_FILE:tonvale_install>" "$<TARGET_FILE:argument_recorder>")
set_tests_properties(install_program_test PROPERTIES RESOURCE_LOCK "wine file classes")
