// kestra: the desktop converter. The program folder is this file's folder;
// the settings live in the hive file (TONVALE_REGISTRY overrides its place).
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

#include "common/run_time_error.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/desktop/desktop_program.h"
#include "kestra/desktop/qt_person.h"
#include "kestra/desktop/wayland_text_input_guard.h"
#include "kestra/startup/command_line.h"
#include "registry/user_registry.h"

int main(int argc, char** argv) {
  tonvale::desktop::WaylandTextInputGuard textInputGuard(argc, argv);
  QApplication application(argc, argv);
  textInputGuard.qtStarted();
  QApplication::setApplicationName(QStringLiteral("kestra"));
  // The desktop entry's id: Wayland compositors find the icon and the
  // menu entry of the window through it.
  QGuiApplication::setDesktopFileName(QStringLiteral(TONVALE_DESKTOP_ID));

  tonvale::desktop::QtPerson person;
  tonvale::desktop::DesktopProgram program(person,
                                           QCoreApplication::applicationDirPath().toStdString(),
                                           tonvale::registry::openUserRegistry());
  person.setOwner(&program.window().window());
  // bench/startup.sh: end as soon as the first frame is on the screen.
  if (std::getenv("KESTRA_QUIT_AFTER_FIRST_FRAME") != nullptr) {
    QObject::connect(&program.window().window(), &QQuickWindow::frameSwapped, [] {
      std::fflush(nullptr);
      std::_Exit(EXIT_SUCCESS);
    });
  }
  // bench/run.sh: convert the files named on the command line once the
  // window shows, as the movie's Convert button would (from the event loop,
  // after the first frame), and end when the batch is over.
  if (std::getenv("KESTRA_CONVERT_AND_QUIT") != nullptr) {
    QObject::connect(
        &program.window().window(), &QQuickWindow::frameSwapped, &program.window().window(),
        [&program] {
          const auto cpuSeconds = [] {
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
          };
          QElapsedTimer wall;
          wall.start();
          const double cpuBefore = cpuSeconds();
          program.window().commands().fscommand(QStringLiteral("startconversion"));
          std::fprintf(stderr, "kestra: conversion %.3f s wall, %.3f s CPU\n",
                       static_cast<double>(wall.nsecsElapsed()) / 1e9, cpuSeconds() - cpuBefore);
          std::fflush(nullptr);
          std::_Exit(EXIT_SUCCESS);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  }
  try {
    program.start(tonvale::pathsFromArguments(argc, argv));
  } catch (const tonvale::RunTimeError& error) {
    tonvale::showFailureMessage(program.desktop(), error.number(), error.description());
    return EXIT_FAILURE;
  }
  return QApplication::exec();
}
