// The entry of every test program that needs Qt widgets or Qt Quick: one
// QApplication for all of its tests, on Qt's offscreen platform, also when
// CTest lists the tests at build time with no display around, and with a
// D-Bus bus of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/private_bus.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QML_DISABLE_DISK_CACHE", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests re-run this program for one test; forking a process that
  // already runs Qt's threads would not be safe.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Before anything of Qt's connects to a bus.
  const tonvale::testing::PrivateBus bus;
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
