// "Convert to ...." followed through Windows' own shell: the verb that a
// registration writes is invoked on files as Explorer invokes it, and the
// program it names must get each file as exactly one argument, whatever
// blanks, signs and letters the file's and the program's paths hold.
#include <gtest/gtest.h>
#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/windows/wide_text.h"
#include "install/converter_verb.h"
#include "tests/install/installer_hive.h"
#include "tests/install/windows/windows_temporary_folder.h"

namespace tonvale::testing {
namespace {

namespace fs = std::filesystem;

fs::path besideThisTest(const char* name) {
  std::wstring self(MAX_PATH * 4, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / name;
}

std::string utf8(const fs::path& path) {
  return windows::toUtf8(path.native());
}

std::vector<std::string> lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> result;
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// Invokes the verb on the file as Explorer does, and waits for the program.
bool invokeVerb(const fs::path& file) {
  SHELLEXECUTEINFOW invocation{};
  invocation.cbSize = sizeof(invocation);
  invocation.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  invocation.lpVerb = L"TonvaleConvert";
  invocation.lpFile = file.c_str();
  invocation.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&invocation) || invocation.hProcess == nullptr) return false;
  ::WaitForSingleObject(invocation.hProcess, INFINITE);
  ::CloseHandle(invocation.hProcess);
  return true;
}

TEST(ConverterVerb, HandsEachChosenFileOverAsOneArgument) {
  // The program folder as a user might choose it in the setup.
  const WindowsTemporaryFolder programs(L"Tonvale 100% Gr\u00fc\u00dfe & Co");
  const fs::path converter = programs.path() / "kestra-cli.exe";
  fs::copy_file(besideThisTest(ARGUMENT_RECORDER), converter);
  const WindowsTemporaryFolder music(L"Music");
  const fs::path record = music.path() / "arguments.txt";
  ASSERT_TRUE(::SetEnvironmentVariableW(L"TONVALE_RECORD_ARGUMENTS", record.c_str()));

  InstallerHive hive;
  hive.setClass(".mp3", "mp3file");
  hive.createListKey();
  hive.verb = install::ConverterVerb{install::verbCommandFor(utf8(converter))};
  ASSERT_EQ(hive.run("-i"), 0);

  const std::wstring names[] = {
      L"Night Ferry.mp3",
      L"01 - Gr\u00fc\u00dfe aus K\u00f6ln \u2013 \u65e5\u672c.mp3",
      L"100% & more (live) ^ ; , = !x!.wav",
      // The shell's placeholders are not to be filled in within a file's
      // name. (A defined variable between two "%" cannot stand here: Wine's
      // shell expands it in the name it is given, before any verb is read.)
      L"%1 %L %2 50%.mp2",
      L"it's  two  blanks.MP1",
      L"clip.mpg",
  };
  for (const std::wstring& name : names) {
    const fs::path file = music.path() / name;
    ASSERT_TRUE(std::ofstream(file) << "ID3") << utf8(file);
    fs::remove(record);
    ASSERT_TRUE(invokeVerb(file)) << utf8(file);
    EXPECT_EQ(lines(record), std::vector<std::string>{utf8(file)}) << utf8(file);
  }
}

}  // namespace
}  // namespace tonvale::testing
