#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "install/handler_registration.h"
#include "install/installer_identity.h"
#include "tests/install/installer_hive.h"

namespace tonvale::testing {
namespace {

using install::confirmationText;
using install::handlerClassId;
using Strings = std::vector<std::string>;

const std::pair<std::string, std::string> confirmation{confirmationText, "installProject"};

// A file manager's registry before the product came: ".mp1" has no key.
void typicalClasses(InstallerHive& hive) {
  hive.setClass(".mp3", "mp3file");
  hive.setClass(".mp2", "mp2file");
  hive.setClass(".mpg", "mpegfile");
  hive.setClass(".wav", "soundrec");
}

const Strings typicalStored{"mp3file", "mp2file", "TonvaleConversion.File", "mpegfile", "soundrec"};

// The typical registry after one "-i" with the list key in place; what that
// run showed is forgotten.
void installedOnce(InstallerHive& hive) {
  typicalClasses(hive);
  hive.createListKey();
  hive.run("-i");
  hive.desktop.forget();
}

struct Scenario {
  const char* name;
  std::function<void(InstallerHive&)> arrange;
  const char* commandText;
  std::function<void(InstallerHive&, const InstallerHive::Snapshot& before)> check;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

const Scenario scenarios[] = {
    {"FirstInstallGivesMp1TheProductClass",
     [](InstallerHive& hive) {
       typicalClasses(hive);
       hive.createListKey();
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\.mp1"), "TonvaleConversion.File");
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\TonvaleConversion.File"), "TonvaleConversion file");
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\.mp3"), "mp3file");  // a class of its own stays
       for (const std::string& fileClass : typicalStored)
         EXPECT_EQ(hive.handlerOf(fileClass), handlerClassId) << fileClass;
       EXPECT_EQ(hive.storedEntries(), typicalStored);
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
       EXPECT_EQ(hive.desktop.howToWindowsShown, 1);
     }},

    {"SharedClassIsListedOnce",
     [](InstallerHive& hive) {
       hive.setClass(".mp3", "mpegaudio");
       hive.setClass(".mp2", "mpegaudio");
       hive.setClass(".mp1", "mpegaudio");
       hive.setClass(".mpg", "mpegfile");
       hive.setClass(".wav", "mpegaudio");
       hive.setClass(".flac", "flacfile");
       hive.setClass(".ogg", "mpegaudio");
       hive.createListKey();
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       // The later kinds come after the first five; those with no class of
       // their own share the product's.
       EXPECT_EQ(hive.storedEntries(),
                 (Strings{"mpegaudio", "mpegfile", "flacfile", "TonvaleConversion.File"}));
       EXPECT_EQ(hive.handlerOf("mpegaudio"), handlerClassId);
       EXPECT_EQ(hive.handlerOf("flacfile"), handlerClassId);
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"SecondInstallWithNothingChangedWritesNothing", installedOnce, "-i",
     [](InstallerHive& hive, const InstallerHive::Snapshot& before) {
       EXPECT_EQ(hive.snapshot(), before);
       EXPECT_TRUE(hive.desktop.messages.empty());
       EXPECT_EQ(hive.desktop.howToWindowsShown, 1);
     }},

    {"ChangedClassMovesTheHandler",
     [](InstallerHive& hive) {
       installedOnce(hive);
       hive.setClass(".wav", "wavfile");
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.handlerOf("soundrec"), "Error");
       EXPECT_EQ(hive.handlerOf("wavfile"), handlerClassId);
       EXPECT_EQ(hive.handlerOf("mp3file"), handlerClassId);
       EXPECT_EQ(hive.storedEntries(),
                 (Strings{"mp3file", "mp2file", "TonvaleConversion.File", "mpegfile", "wavfile"}));
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"StoredListInAnotherOrderCountsAsChange",
     [](InstallerHive& hive) {
       installedOnce(hive);
       hive.storeEntry(1, "mp2file");
       hive.storeEntry(2, "mp3file");
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.storedEntries(), typicalStored);
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"HandlerDifferingOnlyInCaseIsUpToDate",
     [](InstallerHive& hive) {
       installedOnce(hive);
       for (const std::string& fileClass : typicalStored)
         hive.attachHandler(fileClass, "{1e8753d1-1ca7-4441-a754-7195eb16b253}");
     },
     "-i",
     [](InstallerHive& hive, const InstallerHive::Snapshot& before) {
       EXPECT_EQ(hive.snapshot(), before);
       EXPECT_TRUE(hive.desktop.messages.empty());
     }},

    {"MissingHandlerKeyIsRegisteredAgain",
     [](InstallerHive& hive) {
       installedOnce(hive);
       hive.registry.deleteKey(install::handlerKeyPath("mpegfile"));
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.handlerOf("mpegfile"), handlerClassId);
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"UninstallStopsAtTheFirstGap",
     [](InstallerHive& hive) {
       hive.createListKey();
       const Strings classes{"mp3file", "mp2file", "soundrec"};
       for (int n = 1; n <= 3; ++n) {
         hive.storeEntry(n, classes[n - 1]);
         hive.attachHandler(classes[n - 1], handlerClassId);
       }
       hive.storeEntry(5, "strayfile");
       hive.attachHandler("strayfile", handlerClassId);
     },
     "-u",
     [](InstallerHive& hive, const auto&) {
       for (const char* fileClass : {"mp3file", "mp2file", "soundrec"}) {
         EXPECT_EQ(hive.handlerOf(fileClass), "Error") << fileClass;
         // only the handler key itself goes
         EXPECT_TRUE(hive.keyExists(std::string(fileClass) + "\\ShellEx\\ContextMenuHandlers"));
       }
       for (int n = 1; n <= 3; ++n) EXPECT_EQ(hive.entry(n), "Error") << n;
       EXPECT_EQ(hive.entry(5), "strayfile");
       EXPECT_EQ(hive.handlerOf("strayfile"), handlerClassId);
       EXPECT_TRUE(hive.desktop.messages.empty());
       EXPECT_EQ(hive.desktop.howToWindowsShown, 0);
     }},

    {"UninstallLeavesTheProductClassAlone", installedOnce, "-u",
     [](InstallerHive& hive, const auto&) {
       EXPECT_TRUE(hive.storedEntries().empty());
       for (const std::string& fileClass : typicalStored)
         EXPECT_EQ(hive.handlerOf(fileClass), "Error") << fileClass;
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\.mp1"), "TonvaleConversion.File");
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\TonvaleConversion.File"), "TonvaleConversion file");
     }},

    {"WithoutListKeyEveryInstallWritesAndConfirms",
     [](InstallerHive& hive) {
       typicalClasses(hive);
       hive.run("-i");
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.desktop.messages, (std::vector{confirmation, confirmation}));
       for (const std::string& fileClass : typicalStored)
         EXPECT_EQ(hive.handlerOf(fileClass), handlerClassId) << fileClass;
       EXPECT_TRUE(hive.storedEntries().empty());
       EXPECT_EQ(hive.read(install::listKeyPath, "ContextMenu1"), "Error");
     }},

    {"WithoutListKeyUninstallRemovesNothing",
     [](InstallerHive& hive) {
       typicalClasses(hive);
       hive.run("-i");
       hive.desktop.forget();
     },
     "-u",
     [](InstallerHive& hive, const auto&) {
       for (const std::string& fileClass : typicalStored)
         EXPECT_EQ(hive.handlerOf(fileClass), handlerClassId) << fileClass;
       EXPECT_TRUE(hive.desktop.messages.empty());
     }},

    {"EmptyClassCountsAsNone",
     [](InstallerHive& hive) {
       typicalClasses(hive);
       hive.setClass(".wav", "");
       hive.createListKey();
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\.wav"), "TonvaleConversion.File");
       EXPECT_EQ(hive.storedEntries(),
                 (Strings{"mp3file", "mp2file", "TonvaleConversion.File", "mpegfile"}));
       EXPECT_FALSE(hive.keyExists("\\ShellEx"));
     }},
};

class Registration : public ::testing::TestWithParam<Scenario> {};

TEST_P(Registration, LeavesTheRegistryAsExpected) {
  InstallerHive hive;
  GetParam().arrange(hive);
  const InstallerHive::Snapshot before = hive.snapshot();
  hive.run(GetParam().commandText);
  GetParam().check(hive, before);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Registration, ::testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegistrationFailure, UnwritableRegistryIsNotConfirmed) {
  TemporaryFolder folder;
  const std::string blocker = folder.file("not-a-folder");
  std::ofstream(blocker) << "a file where the hive's folder should be";
  RecordingInstallerDesktop desktop;
  install::runInstaller(
      "-i", [&] { return registry::openHiveFile(blocker + "/registry.reg"); }, desktop);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].first, install::registrationFailedText);
  EXPECT_EQ(desktop.messages[0].second, "installProject");
  EXPECT_EQ(desktop.howToWindowsShown, 1);
}

}  // namespace
}  // namespace tonvale::testing
