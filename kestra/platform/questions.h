#pragma once

#include <functional>
#include <string>
#include <variant>

namespace tonvale {

// What a conversion asks or tells the person in front of the converter, as
// types: each front end puts them in its own words and ways (a message box,
// a line on the terminal, a prompt), and answers them with the answers each
// allows.

// An output of the batch is there already: overwrite it or keep it.
struct OutputExists {
  std::string output;
};

// A file took the output's name while the conversion ran (another program's,
// another run's): overwrite it or keep it, giving this output up.
struct OutputAppeared {
  std::string output;
};

// A listed file is no longer there: told; the batch goes on.
struct SourceMissing {
  std::string source;
};

// A file's conversion failed: told, with the error's number and description;
// the batch goes on.
struct FileFailed {
  int number = 0;
  std::string description;
};

// A step of the batch failed outside any file's conversion: told; the batch
// waits for a cancel.
struct BatchStalled {
  int number = 0;
  std::string description;
};

using Question =
    std::variant<OutputExists, OutputAppeared, SourceMissing, FileFailed, BatchStalled>;

// `overwrite` and `keep` answer the two output questions, `understood` the
// others.
enum class Answer { overwrite, keep, understood };

// Whoever answers the converter's questions, on the thread that runs the
// batch (the user-interface thread). A question a front end cannot put to
// anyone is answered `keep` where it offers a choice: nothing is replaced
// without a yes.
class Questions {
 public:
  virtual ~Questions() = default;

  // `meanwhile` runs over and over, on this thread, for as long as the
  // question waits for its answer (about once per display frame): the
  // batch's other files go on in it. It never throws. A front end that
  // answers at once need not run it.
  virtual Answer ask(const Question& question, const std::function<void()>& meanwhile) = 0;

  Answer ask(const Question& question) { return ask(question, {}); }
};

// Whether the answer lets the output replace the file at its name.
[[nodiscard]] inline bool overwrites(Answer answer) {
  return answer == Answer::overwrite;
}

}  // namespace tonvale
