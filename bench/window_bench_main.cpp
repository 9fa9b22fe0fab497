// kestra-window-bench: the desktop converter as `kestra` starts it, with the
// two measurements the bench scripts take of the window.
//   kestra-window-bench --first-frame            ends once the window has drawn
//                                                its first frame (bench/startup.sh)
//   kestra-window-bench --convert FILE...        converts the files as the movie's
//                                                Convert button would once the
//                                                window shows, prints the batch's
//                                                wall and CPU time, and ends
//                                                (bench/run.sh)
// Settings, lock and movie are the ones kestra uses (TONVALE_REGISTRY and
// XDG_RUNTIME_DIR move them); the movie is read from the folder of `kestra`,
// given as BENCH_PROGRAM_FOLDER at build time.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/desktop/desktop_program.h"
#include "kestra/desktop/qt_person.h"
#include "kestra/startup/command_line.h"
#include "registry/hive_file_backend.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

[[noreturn]] void endNow() {
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace

int main(int argc, char** argv) {
  const bool firstFrame = argc >= 2 && std::strcmp(argv[1], "--first-frame") == 0;
  const bool convert = argc >= 2 && std::strcmp(argv[1], "--convert") == 0;
  if (!firstFrame && !convert) {
    std::fprintf(stderr, "usage: kestra-window-bench --first-frame | --convert FILE...\n");
    return 2;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kestra"));

  tonvale::desktop::QtPerson person;
  tonvale::desktop::DesktopProgram program(person, BENCH_PROGRAM_FOLDER,
                                           tonvale::registry::defaultHivePath());
  person.setOwner(&program.window().window());
  QQuickWindow& window = program.window().window();
  if (firstFrame) {
    QObject::connect(&window, &QQuickWindow::frameSwapped, [] { endNow(); });
  } else {
    // From the event loop, after the first frame, as a click would come.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&program] {
          QElapsedTimer wall;
          wall.start();
          const double cpuBefore = cpuSeconds();
          program.window().commands().fscommand(QStringLiteral("startconversion"));
          std::fprintf(stderr, "kestra: conversion %.3f s wall, %.3f s CPU\n",
                       static_cast<double>(wall.nsecsElapsed()) / 1e9, cpuSeconds() - cpuBefore);
          endNow();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  }
  // The files after the switch, as kestra takes its command line.
  std::vector<std::string> files =
      tonvale::pathsFromArguments(argc - 1, const_cast<const char* const*>(argv + 1));
  try {
    program.start(files);
  } catch (const tonvale::RunTimeError& error) {
    tonvale::showFailureMessage(program.desktop(), error.number(), error.description());
    return EXIT_FAILURE;
  }
  return QApplication::exec();
}
