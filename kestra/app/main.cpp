// kestra: the desktop converter. The program folder is this file's folder;
// the settings live in the hive file (TONVALE_REGISTRY overrides its place).
#include <QApplication>
#include <cstdlib>

#include "common/run_time_error.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/desktop/desktop_program.h"
#include "kestra/desktop/qt_person.h"
#include "kestra/desktop/readable_progress_bars.h"
#include "kestra/desktop/wayland_text_input_guard.h"
#include "kestra/startup/command_line.h"
#include "kestra/startup/early_answer.h"
#include "registry/user_registry.h"

int main(int argc, char** argv) {
  // Before Qt, which ends the process when there is no display to open.
  if (const auto answer = tonvale::earlyAnswer(argc, argv)) {
    std::fputs(answer->c_str(), stdout);
    return EXIT_SUCCESS;
  }
  tonvale::desktop::WaylandTextInputGuard textInputGuard(argc, argv);
  QApplication application(argc, argv);
  textInputGuard.qtStarted();
  QApplication::setApplicationName(QStringLiteral("kestra"));
  // The desktop entry's id: Wayland compositors find the icon and the
  // menu entry of the window through it.
  QGuiApplication::setDesktopFileName(QStringLiteral(TONVALE_DESKTOP_ID));
  tonvale::desktop::installReadableProgressBars();

  tonvale::desktop::QtPerson person;
  tonvale::desktop::DesktopProgram program(person,
                                           QCoreApplication::applicationDirPath().toStdString(),
                                           tonvale::registry::openUserRegistry());
  person.setOwner(&program.window().window());
  try {
    program.start(tonvale::pathsFromArguments(argc, argv));
  } catch (const tonvale::RunTimeError& error) {
    tonvale::showFailureMessage(program.desktop(), error.number(), error.description());
    return EXIT_FAILURE;
  }
  return QApplication::exec();
}
