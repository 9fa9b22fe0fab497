// The files beside the program that the host reads itself: our skin and
// splash, the way damaged ones are refused, and the movie loading cleanly.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <fstream>

#include "kestra/desktop/movie_window.h"
#include "kestra/desktop/qt_player.h"
#include "kestra/desktop/skin_file.h"
#include "kestra/desktop/splash_file.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::TemporaryFolder;

// The folder holding the shipped skin, splash and movie, fixed when the test is built.
const std::string movieFolder = TONVALE_MOVIE_FOLDER;

// The "Main" part of the shipped skin sits at the origin, 620 by 493 with a frame; an unknown part
// yields nothing, while "main" still matches, so part names are compared without regard to case.
TEST(SkinFile, OurSkinCutsTheWindowToTheMoviesVisiblePart) {
  const auto part = readSkinPart(movieFolder + "/mask.skn", "Main");
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->left, 0);
  EXPECT_EQ(part->top, 0);
  EXPECT_EQ(part->width, 620);
  EXPECT_EQ(part->height, 493);
  EXPECT_GT(part->frameWidth, 0);
  EXPECT_FALSE(readSkinPart(movieFolder + "/mask.skn", "Other").has_value());
  EXPECT_TRUE(readSkinPart(movieFolder + "/mask.skn", "main").has_value());
}

// A skin part is readable only with a shape of exactly four numbers and a nonzero size and with
// every other key well formed; key names ignore case, and one bad value refuses the whole part
// rather than being skipped.
TEST(SkinFile, DamagedSkinsAreRefusedWhole) {
  TemporaryFolder folder;
  const struct {
    const char* text;
    bool readable;
  } cases[] = {
      {"[Main]\nshape = 1 2 30 40\n", true},
      {"[Main]\nSHAPE = 1 2 30 40\nRadius = 4\n", true},
      {"[Main]\nradius = 4\n", false},                       // no shape
      {"[Main]\nshape = 1 2 30\n", false},                   // too few numbers
      {"[Main]\nshape = 1 2 30 40 50\n", false},             // too many
      {"[Main]\nshape = 0 0 0 40\n", false},                 // empty
      {"[Main]\nshape = 0 0 30 40\nradius = big\n", false},  // not a number
      {"[Main]\nshape = 0 0 30 40\nframe_color = red\n", false},
      {"[Other]\nshape = 0 0 30 40\n", false},
      {"\x89PNG\r\n\x1a\n\x00\x00", false},
  };
  // Each case overwrites the same file with std::ios::trunc, so nothing from the previous case
  // remains.
  for (const auto& c : cases) {
    const std::string path = folder.file("skin.skn");
    std::ofstream(path, std::ios::trunc) << c.text;
    EXPECT_EQ(readSkinPart(path, "Main").has_value(), c.readable) << c.text;
  }
  EXPECT_FALSE(readSkinPart(folder.file("missing.skn"), "Main").has_value());
}

// A splash is refused for a duration or width beyond its bounds, a malformed accent, or keys
// outside a [Splash] section.
TEST(SplashFile, OurSplashReadsAndDamagedOnesAreRefused) {
  const auto card = readSplashCard(movieFolder + "/mp3_splash.spl");
  ASSERT_TRUE(card.has_value());
  EXPECT_EQ(card->title, "Tonvale Converter");
  EXPECT_GT(card->milliseconds, 0);

  TemporaryFolder folder;
  const struct {
    const char* text;
    bool readable;
  } cases[] = {
      {"[Splash]\ntitle = x\n", true},
      {"[Splash]\nmilliseconds = 999999\n", false},  // would stay for minutes
      {"[Splash]\nwidth = 100000\n", false},
      {"[Splash]\naccent = #12345\n", false},
      {"title = no section\n", false},
  };
  for (const auto& c : cases) {
    const std::string path = folder.file("s.spl");
    std::ofstream(path, std::ios::trunc) << c.text;
    EXPECT_EQ(readSplashCard(path).has_value(), c.readable) << c.text;
  }
}

TEST(Movie, LoadsWithoutAFaultAndFillsTheWindowsVisiblePart) {
  MovieWindow window;
  QtPlayer player(window);
  player.setPlacement(-700, -300, 10000, 7700);
  std::vector<QString> warnings;
  // Collects every warning the engine reports while the movie loads, so any binding or script
  // fault fails the test.
  QObject::connect(&window.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
    for (const QQmlError& e : list) warnings.push_back(e.toString());
  });
  player.loadMovie(0, movieFolder + "/Corvane.qml");
  ASSERT_NE(window.movie(), nullptr);
  auto* stage = window.movie()->findChild<QQuickItem*>("stage");
  ASSERT_NE(stage, nullptr);
  // The stage's top-left mapped into the window, with its size, gives its visible rectangle: with
  // the placement above it must begin at 0,0 and span 620 by 493.33.
  const QRectF inWindow(stage->mapToScene(QPointF(0, 0)), stage->size());
  EXPECT_NEAR(inWindow.left(), 0, 0.01);
  EXPECT_NEAR(inWindow.top(), 0, 0.01);
  EXPECT_NEAR(inWindow.width(), 620, 0.01);
  EXPECT_NEAR(inWindow.height(), 493.33, 0.01);
  // Googletest builds the failure message only when the check fails, so front() is read only when
  // there is a warning.
  EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
}

}  // namespace
}  // namespace tonvale::desktop
