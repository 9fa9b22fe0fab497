/*
 * Assembles the desktop program in member declaration order: window, one-copy lock, handoff
 * socket, Qt desktop and player, settings registry and core program, then the objects that carry
 * window input and batch progress. The constructor routes the core's events into the player, adds
 * the desktop feedback as a batch listener and installs the input and close filters on the window.
 * The destructor undoes the filters and the event link before the members are destroyed.
 */
#include "kestra/desktop/desktop_program.h"

#include <QGuiApplication>

#include "kestra/conversion/failure_message.h"
#include "kestra/platform/movie_variables.h"
#include "registry/hive_file_backend.h"

namespace tonvale::desktop {

DesktopProgram::DesktopProgram(Person& person, const std::string& programFolder,
                               const std::string& hivePath, const std::string& lockPath)
    : DesktopProgram(person, programFolder, registry::openHiveFile(hivePath), lockPath) {}

DesktopProgram::DesktopProgram(Person& person, const std::string& programFolder,
                               std::unique_ptr<registry::RegistryBackend> settingsRegistry,
                               const std::string& lockPath)
    : lock_(lockPath),
      handoff_(lock_, LocalSocketHandoff::socketPathBeside(lockPath), [this] { raiseWindow(); }),
      desktop_(window_, person, programFolder, lock_),
      player_(window_),
      registry_(std::move(settingsRegistry)),
      program_(std::make_unique<MainProgram>(*registry_, player_, desktop_, &handoff_)),
      batchFeedback_(std::make_unique<DesktopBatchFeedback>(
          window_.window(), program_->window().fileList(), QDBusConnection::sessionBus(),
          QDBusConnection::systemBus(), QGuiApplication::desktopFileName())),
      input_(std::make_unique<WindowInputFilter>(
          [this](const std::vector<std::string>& paths) {
            program_->window().files().addDroppedFiles(paths);
          },
          [this](bool hovering) {
            // An empty value clears the movie's drop-target variable when nothing hovers.
            player_.setVariable(movie_variable::dropTarget, hovering ? "true" : "");
          })),
      // Closing the window is quitting: the options are stored, a running
      // job is given up with nothing half-written, and the process ends.
      closeRequests_(std::make_unique<CloseRequestFilter>(
          [this] { window_.commands().fscommand(QStringLiteral("quit")); })),
      // So is the session ending, or the terminal it was started from.
      terminationSignals_(std::make_unique<TerminationSignals>(
          [this] { window_.commands().fscommand(QStringLiteral("quit")); })) {
  player_.setEvents(&program_->window().events());
  program_->window().addBatchListener(*batchFeedback_);
  window_.commands().setFailureHandler([this](const RunTimeError& error) {
    // Run-time errors from the window's commands are shown as the conversion failure message.
    showFailureMessage(desktop_, error.number(), error.description());
  });
  window_.window().installEventFilter(input_.get());
  window_.window().installEventFilter(closeRequests_.get());
}

DesktopProgram::~DesktopProgram() {
  window_.window().removeEventFilter(closeRequests_.get());
  window_.window().removeEventFilter(input_.get());
  // program_ is destroyed before player_, so the player must stop pointing at the program's events
  // first.
  player_.setEvents(nullptr);
}

void DesktopProgram::raiseWindow() {
  QQuickWindow& window = window_.window();
  // A minimized window is shown normally before it is raised and asked for focus.
  if (window.visibility() == QWindow::Minimized) window.showNormal();
  window.raise();
  window.requestActivate();
}

void DesktopProgram::start(const std::vector<std::string>& commandLinePaths) {
  // The core calls this callback at the point where it wants the window to appear.
  program_->start(commandLinePaths, [this] { window_.show(); });
}

}  // namespace tonvale::desktop
