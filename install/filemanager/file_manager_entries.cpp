#include "install/filemanager/file_manager_entries.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/run_time_error.h"
#include "install/filemanager/command_text.h"
#include "install/filemanager/entry_file_store.h"
#include "install/filemanager/entry_files.h"
#include "install/filemanager/thunar_actions.h"

extern char** environ;

namespace tonvale::install::filemanager {
namespace {

// Every form of every entry that is a file of its own, wanted or not.
std::vector<EntryFile> separateFiles(const EntryContext& context) {
  std::vector<EntryFile> files;
  for (auto* make : {&nautilusEntryFiles, &dolphinEntryFiles, &nemoEntryFiles, &cajaEntryFiles}) {
    for (EntryFile& file : make(context)) files.push_back(std::move(file));
  }
  files.push_back(applicationEntryFile(context));
  files.push_back(mimePackageFile(context.folders));
  return files;
}

// Runs one step; its failure becomes a problem line and the next step runs.
template <typename Step>
void attempt(EntryReport& report, Step step) {
  try {
    step();
  } catch (const RunTimeError& error) {
    report.problems.push_back("Error " + std::to_string(error.number()) + ": " +
                              error.description());
  }
}

void rebuildMimeDatabase(const EntryFolders& folders, const ToolRunner& runTool,
                         EntryReport& report) {
  if (!runTool({"update-mime-database", mimeDatabaseFolder(folders)})) {
    report.notes.push_back(
        "update-mime-database could not be run, so the MIME type of MP1 files stays as it was "
        "until the desktop's MIME database is rebuilt (package shared-mime-info).");
  }
}

void rebuildDesktopDatabase(const EntryFolders& folders, const ToolRunner& runTool) {
  // Only a cache for "Open With"; desktops without the tool read the entries
  // themselves, so a failure changes nothing the user would see.
  (void)runTool({"update-desktop-database", applicationsFolder(folders)});
}

}  // namespace

bool runTool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The tools' own chatter would only repeat, less clearly, what the notes
  // say; their output goes nowhere.
  posix_spawn_file_actions_t quiet;
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

EntryReport installEntries(const EntryContext& context, const ToolRunner& runTool) {
  EntryReport report;
  attempt(report, [&] { checkProgramPath(context.kestraPath); });
  if (!report.problems.empty()) return report;

  const std::string mimePackage = mimePackageFile(context.folders).path;
  bool mimeChanged = false;
  for (const EntryFile& file : separateFiles(context)) {
    attempt(report, [&] {
      bool changed = false;
      if (!file.wanted) {
        changed = removeEntryFile(file.path);
      } else {
        const WriteOutcome outcome = writeEntryFile(file);
        if (outcome == WriteOutcome::someoneElses) {
          report.notes.push_back(file.path + " was written by someone else and was left as it is.");
        }
        changed = outcome == WriteOutcome::written;
      }
      if (changed && file.path == mimePackage) mimeChanged = true;
    });
  }
  // While a package provides Thunar's entry in "Send To", a custom action of
  // ours would show it twice.
  const bool thunarShared = sharedFolderHolds(context.folders, thunarSendToPath());
  attempt(report, [&] {
    const bool changed =
        thunarShared ? removeThunarAction(context.folders) : installThunarAction(context);
    if (changed) report.notes.push_back(thunarRestartNote);
  });
  if (mimeChanged) rebuildMimeDatabase(context.folders, runTool, report);
  rebuildDesktopDatabase(context.folders, runTool);
  return report;
}

EntryReport removeEntries(const EntryFolders& folders, const ToolRunner& runTool) {
  EntryReport report;
  // Every form, wanted or not, so that removal finds each whatever was
  // installed since.
  const EntryContext context{folders, "/", true, true};
  bool mimeChanged = false;
  for (const EntryFile& file : separateFiles(context)) {
    attempt(report, [&] {
      if (removeEntryFile(file.path) && file.path == mimePackageFile(folders).path) {
        mimeChanged = true;
      }
    });
  }
  if (mimeChanged) rebuildMimeDatabase(folders, runTool, report);
  rebuildDesktopDatabase(folders, runTool);
  attempt(report, [&] {
    if (removeThunarAction(folders)) report.notes.push_back(thunarRestartNote);
  });
  return report;
}

}  // namespace tonvale::install::filemanager
