// The hive text reader on arbitrary text. Property: whatever it accepts,
// the writer writes a text the reader accepts again, and that text stays
// the same through a second round trip.
#include "registry/hive_text.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonvale;
  registry::Hive hive;
  try {
    hive = registry::readHiveText(fuzz::asText(data, size));
  } catch (const registry::HiveTextError&) {
    return 0;
  }
  const std::string written = registry::writeHiveText(hive);
  std::string again;
  try {
    again = registry::writeHiveText(registry::readHiveText(written));
  } catch (const registry::HiveTextError&) {
    fuzz::require(false, "the reader refuses what the writer wrote");
  }
  fuzz::require(again == written, "a written hive reads back as written");
  return 0;
}
