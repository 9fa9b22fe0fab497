/*
 * Tests how command names raised by the movie are matched and acted on by the main window.
 * findCommand is checked directly: matching ignores letter case but not surrounding or inner
 * blanks. The other tests use the WindowTest fixture. Its raise drives a command through the
 * window, and its scripted movie and desktop record every variable set, message, redraw and yield.
 * Each test then reads back what they were told: the version for about, completion for an empty
 * batch, desktop calls for mini, drag and help, stored settings on quit, and edits to the file
 * list.
 */
#include <gtest/gtest.h>

#include <string>

#include "kestra/ui/command_table.h"
#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

using namespace std::string_literals;
using testing::ProcessEnded;
using testing::WindowTest;

using CommandDispatchTest = WindowTest;

// Matching

TEST(FindCommand, LowerCasesWithoutTrimmingAndKnowsEveryCommand) {
  // Each text is paired with the command it must match, or nullopt where no match is allowed; the
  // padded and spaced cases show that no trimming or space folding happens.
  const std::pair<const char*, std::optional<MovieCommand>> cases[] = {
      {"about", MovieCommand::about},
      {"ABOUT", MovieCommand::about},
      {"StartConversion", MovieCommand::startConversion},
      {"close_options", MovieCommand::closeOptions},
      {"CLOSE_OPTIONS", MovieCommand::closeOptions},
      {" startconversion", std::nullopt},
      {"startconversion ", std::nullopt},
      {"", std::nullopt},
      {"unknown", std::nullopt},
      {"close options", std::nullopt},
      {"mp3optionupdated", MovieCommand::mp3OptionUpdated},
      {"userpressok", MovieCommand::userPressOk},
      {"LoudnessOptionUpdated", MovieCommand::loudnessOptionUpdated},
  };
  for (const auto& [text, command] : cases) {
    SCOPED_TRACE(text);
    const auto found = findCommand(text);
    // An ASSERT rather than an EXPECT, so that *command below is dereferenced only when a command
    // was expected.
    ASSERT_EQ(found.has_value(), command.has_value());
    if (found) {
      EXPECT_EQ(found->command, *command);
    }
  }
}

TEST_F(CommandDispatchTest, MatchedCommandsActAndOthersChangeNothing) {
  struct Case {
    const char* command;
    bool setsVersion;
  };
  const Case cases[] = {{"about", true},   {"ABOUT", true},    {"aBoUt", true},
                        {" about", false}, {"about ", false},  {"", false},
                        {"abou", false},   {"help me", false}, {"version", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Cleared for each case so the checks see only what this one raise wrote.
    movie.sets.clear();
    raise(c.command);
    if (c.setsVersion) {
      // Comparing the whole list proves about writes exactly one variable and nothing else.
      EXPECT_EQ(movie.sets, (decltype(movie.sets){{"_root.mainData.version", "7.5.0.0"}}));
    } else {
      EXPECT_TRUE(movie.sets.empty());
    }
    // No case, matched or not, shows a message box: an unknown command is ignored without a word.
    EXPECT_TRUE(desktop.messages.empty());
  }
}

TEST_F(CommandDispatchTest, StartConversionInAnyLetterCaseStartsALeadingBlankDoesNot) {
  raise(" startconversion");
  raise("startconversion ");
  // Both padded forms are raised first, so any write here would come from one of them.
  EXPECT_TRUE(movie.sets.empty());
  raise("StartConversion");  // an empty list completes at once
  // Outcome writes are filtered out, leaving only the completion flag that an empty list produces
  // at once.
  EXPECT_EQ(movie.setsWithoutOutcomes(), (decltype(movie.sets){{"_root.conversionComplete", "1"}}));
  EXPECT_TRUE(window.batchState().isIdle);
}

// The window's own commands

TEST_F(CommandDispatchTest, MiniDragAndHelpGoToTheDesktop) {
  raise("mini");
  raise("DRAG");
  raise("help");
  EXPECT_EQ(desktop.minimizes, 1);
  EXPECT_EQ(desktop.drags, 1);
  // The scripted desktop fails to open the document at first, so the one message that follows must
  // name the path.
  EXPECT_EQ(desktop.openedDocuments, (std::vector<std::string>{"/opt/tonvale/tonvale.html"}));
  // nothing could open it: the user learns where the help is
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].text.find("/opt/tonvale/tonvale.html"), std::string::npos)
      << desktop.messages[0].text;
  desktop.messages.clear();
  // From here on opening succeeds, and the same command must stay silent.
  desktop.openDocumentSucceeds = true;
  raise("help");
  EXPECT_TRUE(desktop.messages.empty()) << "an opened help needs no word";
}

TEST_F(CommandDispatchTest, ThePlayersProgressEventShowsFlsh) {
  // The progress event is called straight on the window's events; its number does not appear in
  // the text shown.
  window.events().onProgress(40);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "Flsh");
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
}

TEST_F(CommandDispatchTest, QuitStoresEverySettingAndEndsTheProcess) {
  settings.mainDecodePath = "/music/out";
  settings.mp3BitRateQuality = -3;
  // quit ends the process by throwing ProcessEnded, but only after the settings were handed over
  // for storing.
  EXPECT_THROW(raise("quit"), ProcessEnded);
  // Exactly one store, carrying the values set just above.
  ASSERT_EQ(storedSettings.size(), 1u);
  EXPECT_EQ(storedSettings[0].mainDecodePath, "/music/out");
  EXPECT_EQ(storedSettings[0].mp3BitRateQuality, -3);
}

// Guards while idle

TEST_F(CommandDispatchTest, CancelWhileIdleDoesNothing) {
  raise("cancel");
  EXPECT_TRUE(movie.sets.empty());
  // Neither a redraw nor a yield: cancel touches nothing while no batch runs.
  EXPECT_EQ(desktop.redraws, 0);
  EXPECT_EQ(desktop.yields, 0);
  EXPECT_TRUE(window.batchState().isIdle);
}

TEST_F(CommandDispatchTest, ListCommandsReachTheList) {
  // The dialog answer is the folder followed by NUL-separated names; the s suffix keeps the
  // embedded NULs in the string.
  desktop.openDialogAnswers = {"/m\0a.mp3\0b.wav"s};
  raise("addfile");
  // The listed paths are the folder joined to each name and sent to the movie separated by '|'.
  EXPECT_EQ(movie.lastSet("_root.mainData.fileString"), "/m/a.mp3|/m/b.wav");
  // The movie selects row 0, the first file, before asking for its removal.
  movie.movieWrites("_root.currItem", "0");
  raise("removefile");
  EXPECT_EQ(movie.lastSet("_root.mainData.fileString"), "/m/b.wav");
  movie.sets.clear();
  // userpressok sends the list again and raises the new-list flag, and nothing else besides
  // outcome writes.
  raise("userpressok");
  EXPECT_EQ(movie.setsWithoutOutcomes(),
            (decltype(movie.sets){{"_root.mainData.fileString", "/m/b.wav"},
                                  {"_root.mainData.newListUpdate", "1"}}));
  raise("removeall");
  EXPECT_EQ(window.fileList().count(), 0u);
  // The list is empty and the movie is told to clear its own copy.
  EXPECT_EQ(movie.lastSet("_root.mainData.clearList"), "true");
}

}  // namespace
}  // namespace tonvale
