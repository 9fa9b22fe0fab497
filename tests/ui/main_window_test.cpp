/*
 * Tests MainWindow::load and the mouse filter. UnloadedWindow builds a window over a scripted
 * movie and desktop without loading it, so each test can set the desktop's folder or the settings
 * first. load places the movie and loads it, the skin and the splash from the desktop's folder. It
 * then shows the settings, ending with the output folder and the loudness options. When another
 * copy is running, load ends the process before any of that happens. The mouse-filter table holds
 * every button and event pair.
 */
#include "kestra/ui/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestra/ui/mouse_filter.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"

namespace tonvale {
namespace {

using testing::ProcessEnded;
using testing::ScriptedDesktop;
using testing::ScriptedMovie;

// Members are constructed in declaration order, so settings, movie and desktop exist before the
// window is built from them; the lambda returns an empty list of strings for any Settings.
struct UnloadedWindow {
  Settings settings;
  audio::Mp3EncoderSettings encoderSettings;
  ScriptedMovie movie;
  ScriptedDesktop desktop;
  MainWindow window{settings, encoderSettings,
                    [](const Settings&) { return std::vector<std::string>{}; }, movie, desktop};
};

TEST(MainWindowLoad, PlacesAndLoadsTheMovieSkinAndSplashThenShowsTheSettings) {
  UnloadedWindow w;
  // load builds the movie, skin and splash paths by joining this folder to fixed file names.
  w.desktop.folder = "/usr/lib/tonvale";
  w.window.load();
  // One placement of four numbers, made before anything else is checked.
  EXPECT_EQ(w.movie.placements, (std::vector<std::vector<double>>{{-700, -300, 10000, 7700}}));
  EXPECT_EQ(w.movie.loadedMovies,
            (std::vector<std::pair<int, std::string>>{{0, "/usr/lib/tonvale/Corvane.qml"}}));
  EXPECT_EQ(
      w.desktop.skins,
      (std::vector<std::pair<std::string, std::string>>{{"/usr/lib/tonvale/mask.skn", "Main"}}));
  EXPECT_EQ(w.desktop.splashes, (std::vector<std::string>{"/usr/lib/tonvale/mp3_splash.spl"}));
  ASSERT_FALSE(w.movie.sets.empty());
  EXPECT_EQ(w.movie.sets.front().first, "_root.wavAsOriginal");
  // The original pushes end with the output folder; the loudness options follow them.
  ASSERT_GE(w.movie.sets.size(), 4u);
  // The last four variable names are read off the end of the recorded sets in their order.
  const std::vector<std::string> last{
      w.movie.sets[w.movie.sets.size() - 4].first, w.movie.sets[w.movie.sets.size() - 3].first,
      w.movie.sets[w.movie.sets.size() - 2].first, w.movie.sets.back().first};
  EXPECT_EQ(last, (std::vector<std::string>{"_root.mainOutPath", "_root.loudnessNormalize",
                                            "_root.loudnessTarget", "_root.mp3ReplayGain"}));
  EXPECT_TRUE(w.window.batchState().isIdle);
  EXPECT_TRUE(w.desktop.messages.empty());
}

TEST(MainWindowLoad, AnotherCopyRunningEndsSilentlyBeforeAnythingLoads) {
  UnloadedWindow w;
  // With another copy running, load throws ProcessEnded, and every record below stays empty.
  w.desktop.otherCopyRunning = true;
  EXPECT_THROW(w.window.load(), ProcessEnded);
  EXPECT_TRUE(w.movie.placements.empty());
  EXPECT_TRUE(w.movie.loadedMovies.empty());
  EXPECT_TRUE(w.movie.sets.empty());
  EXPECT_TRUE(w.desktop.skins.empty());
  EXPECT_TRUE(w.desktop.messages.empty());
}

TEST(MainWindowLoad, KeepsTheStoredOutputSettingsTheMovieWasShown) {
  UnloadedWindow w;
  w.settings.mainDecodeInSameFolder = false;
  w.settings.mainDecodePath = "/music/converted";
  w.window.load();
  // The same-folder flag is shown with a capital letter, "False", unlike the lower-case flags
  // elsewhere.
  EXPECT_EQ(w.movie.lastSet("_root.mainToSameFolder"), "False");
  EXPECT_EQ(w.movie.lastSet("_root.mainOutPath"), "/music/converted");
  // Showing the settings leaves them unchanged.
  EXPECT_FALSE(w.settings.mainDecodeInSameFolder);
  EXPECT_EQ(w.settings.mainDecodePath, "/music/converted");
}

TEST(MouseFilter, OnlyARightButtonPressIsKeptFromThePlayer) {
  struct Case {
    MouseButton button;
    ButtonEvent event;
    bool keptFromThePlayer;
  };
  // Every button meets every event, so the one true row is proved to be the only one.
  const Case cases[] = {
      // The press would open the player's context menu.
      {MouseButton::right, ButtonEvent::press, true},
      // The rest of a right click still reaches the movie.
      {MouseButton::right, ButtonEvent::release, false},
      {MouseButton::right, ButtonEvent::doubleClick, false},
      // Clicks, drags and double-clicks of the movie's own controls.
      {MouseButton::left, ButtonEvent::press, false},
      {MouseButton::left, ButtonEvent::release, false},
      {MouseButton::left, ButtonEvent::doubleClick, false},
      {MouseButton::middle, ButtonEvent::press, false},
      {MouseButton::middle, ButtonEvent::release, false},
      {MouseButton::middle, ButtonEvent::doubleClick, false},
      {MouseButton::other, ButtonEvent::press, false},
      {MouseButton::other, ButtonEvent::release, false},
      {MouseButton::other, ButtonEvent::doubleClick, false},
  };
  for (const Case& c : cases) {
    // The enums are cast to int so a failing case names its button and event.
    EXPECT_EQ(swallowsMouseButton(c.button, c.event), c.keptFromThePlayer)
        << "button " << static_cast<int>(c.button) << ", event " << static_cast<int>(c.event);
  }
}

}  // namespace
}  // namespace tonvale
