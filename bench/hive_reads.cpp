// Times reading through the registry module from a large hive: the first
// read (what start-up pays) and many reads after it, of a hive with many
// values in one key or many keys.
//   hive_reads FOLDER VALUES KEYS READS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "registry/custom_registry.h"
#include "registry/hive_file_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// VALUES values in the settings key, and KEYS further keys of one value each.
void writeHive(const std::string& path, long values, long keys) {
  std::ofstream out(path, std::ios::binary);
  out << "Windows Registry Editor Version 5.00\n\n"
      << "[HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings]\n";
  for (long i = 0; i < values; ++i) out << "\"value" << i << "\"=\"text of value " << i << "\"\n";
  out << '\n';
  for (long i = 0; i < keys; ++i)
    out << "[HKEY_LOCAL_MACHINE\\Software\\Many\\key" << i << "]\n\"v\"=\"" << i << "\"\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: hive_reads FOLDER VALUES KEYS READS\n");
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/registry.reg";
  const long values = std::atol(argv[2]);
  const long keys = std::atol(argv[3]);
  const long reads = std::atol(argv[4]);
  writeHive(path, values, keys);

  const std::string settings = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";
  const auto start = Clock::now();
  const auto backend = tonvale::registry::openHiveFile(path);
  const tonvale::registry::KestraRegistry registry(*backend, nullptr);
  const std::string first = registry.readValue(settings, "mainDecodePath", "default");
  const double firstRead = secondsSince(start);

  const auto readsStart = Clock::now();
  long found = 0;
  for (long i = 0; i < reads; ++i) {
    const std::string name = "value" + std::to_string(i % (values > 0 ? values : 1));
    found += registry.readValue(settings, name, "<missing>") != "<missing>" ? 1 : 0;
  }
  const double readsTime = secondsSince(readsStart);
  std::printf(
      "%ld values, %ld keys: first read %.3f s, %ld reads %.3f s (%.1f us each), %ld found\n",
      values, keys, firstRead, reads, readsTime, reads > 0 ? readsTime * 1e6 / reads : 0.0, found);
  return first == "default" ? 0 : 1;
}
