// The merge of our action into Thunar's actions file, on arbitrary text.
// Property: a document it refuses is refused by both edits alike; from any
// document it accepts, taken without our action, adding ours and taking it
// out again gives back every byte, and adding twice gives one action.
#include <string>

#include "common/run_time_error.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/thunar_actions.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonvale;
  using install::filemanager::withConverterAction;
  using install::filemanager::withoutConverterAction;
  const std::string_view input = fuzz::asText(data, size);
  std::string user;
  try {
    user = withoutConverterAction(input);
  } catch (const RunTimeError&) {
    bool refused = false;
    try {
      (void)withConverterAction(input, "/usr/bin/kestra");
    } catch (const RunTimeError&) {
      refused = true;
    }
    fuzz::require(refused, "adding to a document that removal refuses");
    return 0;
  }
  // The converter's path as odd as the input's first bytes make it.
  const std::string kestra = "/opt/" + std::string(input.substr(0, 8)) + "/kestra";
  for (const bool madeFile : {false, true}) {
    std::string installed;
    try {
      installed = withConverterAction(user, kestra, madeFile);
    } catch (const RunTimeError&) {
      fuzz::require(false, "adding to a document that removal accepts");
    }
    fuzz::require(withoutConverterAction(installed) == user,
                  "taking ours out gives the bytes back");
    fuzz::require(withConverterAction(installed, kestra, madeFile) == installed,
                  "adding twice gives one action");
  }
  return 0;
}
