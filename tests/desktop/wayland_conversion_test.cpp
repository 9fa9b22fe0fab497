// The converter's window as a client of a Wayland compositor without
// keyboard (run-under-weston.sh starts Weston's headless backend, which has
// no seat but offers text input): it starts the way kestra does, shows the
// movie, converts a file and quits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>

#include "kestra/desktop/desktop_program.h"
#include "kestra/desktop/wayland_text_input_guard.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::MovieDriver;
using tonvale::testing::ScriptedPerson;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;

bool textInputAvoided = false;

TEST(WaylandWindow, StartsConvertsAFileAndQuits) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
  EXPECT_TRUE(textInputAvoided) << "the compositor has no keyboard";
  EXPECT_EQ(std::getenv("QT_IM_MODULE"), nullptr) << "the person's environment is back";

  TemporaryFolder folder;
  const std::string source = folder.file("tone.wav");
  tonvale::testing::writeToneWav(source, 44100, 2, 2 * 44100);  // two seconds
  ScriptedPerson person;
  {
    DesktopProgram program(person, TONVALE_MOVIE_FOLDER, folder.file("registry.reg"),
                           folder.file("kestra.lock"));
    program.start({source});
    QQuickWindow& window = program.window().window();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    MovieDriver movie(window, *program.window().movie());
    ASSERT_NE(movie.item("fileRow0"), nullptr);

    ASSERT_TRUE(movie.click("convertButton"));
    ASSERT_TRUE(waitUntil([&] { return movie.item("doneOkButton") != nullptr; }, 30000));
    ASSERT_TRUE(movie.click("doneOkButton"));
    window.close();
  }
  EXPECT_GT(std::filesystem::file_size(folder.file("tone.mp3")), 10000u);
  EXPECT_TRUE(person.messages.empty());
}

}  // namespace
}  // namespace tonvale::desktop

int main(int argc, char** argv) {
  setenv("QML_DISABLE_DISK_CACHE", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  // Exactly as kestra starts.
  tonvale::desktop::WaylandTextInputGuard guard(argc, argv);
  QApplication application(argc, argv);
  guard.qtStarted();
  tonvale::desktop::textInputAvoided = guard.avoided();
  return RUN_ALL_TESTS();
}
