#pragma once

// The desktop program as the end-to-end tests start it: the real movie, core,
// codecs and a hive file in the test's folder; only the person is scripted.
#include <string>

#include "kestra/desktop/desktop_program.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {

inline const std::string movieFolder = TONVALE_MOVIE_FOLDER;

struct Converter {
  explicit Converter(const tonvale::testing::TemporaryFolder& folder)
      : program(person, movieFolder, folder.file("registry.reg"), folder.file("kestra.lock")) {
    program.start({});
  }
  [[nodiscard]] tonvale::testing::MovieDriver movie() {
    return tonvale::testing::MovieDriver(program.window().window(), *program.window().movie());
  }
  [[nodiscard]] std::string variable(const char* path) {
    return program.player().getVariable(path);
  }
  [[nodiscard]] const FileList& list() { return program.program().window().fileList(); }

  tonvale::testing::ScriptedPerson person;
  DesktopProgram program;
};

}  // namespace tonvale::desktop
