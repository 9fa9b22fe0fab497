/*
 * Checks how "-i" and "-u" register the product's context-menu handler, and optionally a "Convert
 * to ...." verb, on the file classes of audio extensions, using InstallerHive, a registry sandbox
 * with a recording desktop. Each Scenario arranges a hive, runs one command text while a write
 * watch is active, then checks registry values, the numbered list of stored classes, the messages
 * shown and the how-to windows. Helpers build a typical registry and the state after one "-i",
 * forgetting what that run showed so that the checks see only the run under test. A last test runs
 * "-i" on an unwritable sandbox.
 */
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

// The one message a successful install shows, with "installProject" as the second recorded field.
const std::pair<std::string, std::string> confirmation{confirmationText, "installProject"};

// A file manager's registry before the product came: ".mp1" has no key.
void typicalClasses(InstallerHive& hive) {
  hive.setClass(".mp3", "mp3file");
  hive.setClass(".mp2", "mp2file");
  hive.setClass(".mpg", "mpegfile");
  hive.setClass(".wav", "soundrec");
}

// The list order after "-i" on typicalClasses: the classes of .mp3 and .mp2, then the product
// class, taken by .mp1 because it had none, then those of .mpg and .wav.
const Strings typicalStored{"mp3file", "mp2file", "TonvaleConversion.File", "mpegfile", "soundrec"};

// Our own "Convert to ...." where the platform has one (Windows).
const install::ConverterVerb converterVerb{
    install::verbCommandFor("C:\\Program Files\\Tonvale Converter\\kestra-cli.exe")};

// True only when the verb key's default value, its MultiSelectModel value and its command subkey
// all match; any one missing or different makes it false.
bool carriesVerb(const InstallerHive& hive, const std::string& fileClass,
                 const install::ConverterVerb& verb) {
  const std::string key = install::verbKeyPath(fileClass);
  return hive.read(key) == "Convert to ...." && hive.read(key, "MultiSelectModel") == "Document" &&
         hive.read(key + "\\command") == verb.command;
}

// The typical registry after one "-i" with the list key in place; what that
// run showed is forgotten.
void installedOnce(InstallerHive& hive) {
  typicalClasses(hive);
  // Without this key "-i" stores no list at all; see the scenarios named WithoutListKey below.
  hive.createListKey();
  hive.run("-i");
  // Clears the recorded messages and windows; the how-to window count starts again from zero.
  hive.desktop.forget();
}

// The typical registry after one "-i" with the verb.
void installedWithVerb(InstallerHive& hive) {
  // Set before installedOnce, so that the "-i" inside it writes the verb too.
  hive.verb = converterVerb;
  installedOnce(hive);
}

using Writes = registry::RegistrySandbox::WriteWatch;

// arrange runs before the write watch starts, so only the run of commandText counts as writes for
// check.
struct Scenario {
  const char* name;
  std::function<void(InstallerHive&)> arrange;
  const char* commandText;
  std::function<void(InstallerHive&, const Writes& writes)> check;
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
       // without a verb, none is written
       EXPECT_FALSE(hive.keyExists("TonvaleConversion.File\\shell"));
     }},

    {"SharedClassIsListedOnce",
     [](InstallerHive& hive) {
       // Several extensions share mpegaudio and ".mp1" has a class here, so the product class
       // enters the list only after flacfile, from a later kind left without a class; repeated
       // classes are stored once, at their first place.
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
     [](InstallerHive& hive, const Writes& writes) {
       // Nothing written and no confirmation, yet the how-to window shows again: it comes with
       // every "-i", changed or not.
       EXPECT_FALSE(writes.sawWrites());
       EXPECT_TRUE(hive.desktop.messages.empty());
       EXPECT_EQ(hive.desktop.howToWindowsShown, 1);
     }},

    {"ChangedClassMovesTheHandler",
     [](InstallerHive& hive) {
       installedOnce(hive);
       // .wav moves from soundrec to wavfile, so the handler must leave soundrec and be attached
       // to wavfile, which takes soundrec's place in the list.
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
       // Entries 1 and 2 swapped: the same set in another order is still rewritten, in the
       // expected order, and confirmed.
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
       // Re-attaches the same handler id in other letter case; the install compares without case,
       // so the scenario sees no write and no message.
       for (const std::string& fileClass : typicalStored)
         hive.attachHandler(fileClass, "{1e8753d1-1ca7-4441-a754-7195eb16b253}");
     },
     "-i",
     [](InstallerHive& hive, const Writes& writes) {
       EXPECT_FALSE(writes.sawWrites());
       EXPECT_TRUE(hive.desktop.messages.empty());
     }},

    {"MissingHandlerKeyIsRegisteredAgain",
     [](InstallerHive& hive) {
       installedOnce(hive);
       // Removing one class's handler key is enough for "-i" to register that handler again and
       // confirm.
       hive.registry.deleteKey(install::handlerKeyPath("mpegfile"));
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.handlerOf("mpegfile"), handlerClassId);
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"UninstallStopsAtTheFirstGap",
     [](InstallerHive& hive) {
       // Entries 1 to 3 are stored, 4 is missing and 5 is a stray; "-u" walks from 1 and stops at
       // the gap, so strayfile keeps its entry and handler.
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
       // Uninstall shows neither a message nor a how-to window.
       EXPECT_EQ(hive.desktop.howToWindowsShown, 0);
     }},

    {"UninstallLeavesTheProductClassAlone", installedOnce, "-u",
     [](InstallerHive& hive, const auto&) {
       EXPECT_TRUE(hive.storedEntries().empty());
       for (const std::string& fileClass : typicalStored)
         EXPECT_EQ(hive.handlerOf(fileClass), "Error") << fileClass;
       // "-u" leaves the ".mp1" key and the product class it pointed at.
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\.mp1"), "TonvaleConversion.File");
       EXPECT_EQ(hive.read("HKEY_CLASSES_ROOT\\TonvaleConversion.File"), "TonvaleConversion file");
     }},

    {"WithoutListKeyEveryInstallWritesAndConfirms",
     [](InstallerHive& hive) {
       typicalClasses(hive);
       // No forget here, so the check sees both runs' confirmations: without the list key there is
       // nothing stored to compare, and each "-i" writes again.
       hive.run("-i");
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_EQ(hive.desktop.messages, (std::vector{confirmation, confirmation}));
       for (const std::string& fileClass : typicalStored)
         EXPECT_EQ(hive.handlerOf(fileClass), handlerClassId) << fileClass;
       EXPECT_TRUE(hive.storedEntries().empty());
       // ContextMenu1 reads "Error", the same value the hive gives entries removed by "-u".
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
       // With no list to walk, "-u" finds nothing of ours, and every handler written by the
       // earlier "-i" stays.
       for (const std::string& fileClass : typicalStored)
         EXPECT_EQ(hive.handlerOf(fileClass), handlerClassId) << fileClass;
       EXPECT_TRUE(hive.desktop.messages.empty());
     }},

    {"VerbRidesAlongWithTheHandler",
     [](InstallerHive& hive) {
       typicalClasses(hive);
       hive.createListKey();
       hive.verb = converterVerb;
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       for (const std::string& fileClass : typicalStored)
         EXPECT_TRUE(carriesVerb(hive, fileClass, converterVerb)) << fileClass;
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"SecondInstallWithTheSameVerbWritesNothing", installedWithVerb, "-i",
     [](InstallerHive& hive, const Writes& writes) {
       EXPECT_FALSE(writes.sawWrites());
       EXPECT_TRUE(hive.desktop.messages.empty());
     }},

    {"MovedConverterRewritesTheVerb",
     [](InstallerHive& hive) {
       installedWithVerb(hive);
       // A new converter path changes the verb's command, so every class's verb is rewritten and
       // the run is confirmed.
       hive.verb = install::ConverterVerb{install::verbCommandFor("D:\\Audio\\kestra-cli.exe")};
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       for (const std::string& fileClass : typicalStored)
         EXPECT_TRUE(carriesVerb(hive, fileClass, *hive.verb)) << fileClass;
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"MissingVerbIsWrittenAgain",
     [](InstallerHive& hive) {
       installedWithVerb(hive);
       // Deleting just the command subkey of one class is enough to have its verb written again.
       hive.registry.deleteKey(install::verbKeyPath("mpegfile") + "\\command");
     },
     "-i",
     [](InstallerHive& hive, const auto&) {
       EXPECT_TRUE(carriesVerb(hive, "mpegfile", converterVerb));
       EXPECT_EQ(hive.desktop.messages, std::vector{confirmation});
     }},

    {"UninstallRemovesTheVerbAndKeepsTheShellKey", installedWithVerb, "-u",
     [](InstallerHive& hive, const auto&) {
       for (const std::string& fileClass : typicalStored) {
         // "-u" removes only the TonvaleConvert key; the shell key above it stays.
         EXPECT_FALSE(hive.keyExists(fileClass + "\\shell\\TonvaleConvert")) << fileClass;
         EXPECT_TRUE(hive.keyExists(fileClass + "\\shell")) << fileClass;
         EXPECT_EQ(hive.handlerOf(fileClass), "Error") << fileClass;
       }
       EXPECT_TRUE(hive.storedEntries().empty());
     }},

    {"EmptyClassCountsAsNone",
     [](InstallerHive& hive) {
       typicalClasses(hive);
       // An empty class counts as none: .wav takes the product class, which is listed once, at
       // .mp1's place, leaving four entries, and no key is made under an empty class name.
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
  // Started after arrange, so writes made while arranging do not count for the run under test.
  const std::unique_ptr<Writes> writes = hive.watchWrites();
  hive.run(GetParam().commandText);
  GetParam().check(hive, *writes);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Registration, ::testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed registration shows the failure text instead of the confirmation, and the how-to window
// still appears once.
TEST(RegistrationFailure, UnwritableRegistryIsNotConfirmed) {
  InstallerHive hive(registry::makeUnwritableRegistrySandbox());
  hive.run("-i");
  ASSERT_EQ(hive.desktop.messages.size(), 1u);
  EXPECT_EQ(hive.desktop.messages[0].first, install::registrationFailedText);
  EXPECT_EQ(hive.desktop.messages[0].second, "installProject");
  EXPECT_EQ(hive.desktop.howToWindowsShown, 1);
}

}  // namespace
}  // namespace tonvale::testing
