// The desktop converter as a process of its own that converts the files
// named on its command line at once, for tests about what outlives it. It
// writes "held" on its error stream once its sleep lock is held.
// Usage: desktop_batch_child FOLDER FILE...   (FOLDER takes its settings)
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "kestra/desktop/desktop_program.h"
#include "tests/desktop/scripted_person.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: desktop_batch_child FOLDER FILE...\n");
    return 2;
  }
  const std::string folder = argv[1];
  tonvale::testing::ScriptedPerson person;
  tonvale::desktop::DesktopProgram program(person, TONVALE_MOVIE_FOLDER, folder + "/registry.reg",
                                           folder + "/kestra.lock");
  program.start(std::vector<std::string>(argv + 2, argv + argc));
  QTimer::singleShot(
      0, [&program] { program.window().commands().fscommand(QStringLiteral("startconversion")); });
  bool told = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (told || !program.batchFeedback().sleepInhibitor().held()) return;
    told = true;
    std::fputs("held\n", stderr);
    std::fflush(stderr);
  });
  watch.start(5);
  return QApplication::exec();
}
