/*
 * Checks that the Qt desktop opens its message box and its how-to window as modal windows of the
 * expected kind, each inspected while it is up and then closed so that the test goes on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "install/qt_installer_desktop.h"
#include "install/setup_form.h"

namespace tonvale::testing {
namespace {

// Runs `whenShown` on the modal window that `show` opens, then ends it.
void inspectModal(const std::function<void()>& show,
                  const std::function<void(QWidget*)>& whenShown) {
  bool inspected = false;
  // Queued before `show`, the zero-delay timer fires inside the modal window's own event loop, so
  // the window is already up when it runs.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      ADD_FAILURE() << "no modal window is up";
      // Closes whatever is open, so that `show` cannot stay waiting on a window.
      QApplication::closeAllWindows();
      return;
    }
    whenShown(modal);
    inspected = true;
    modal->close();
  });
  show();
  // False when the timer never ran or found no modal window.
  EXPECT_TRUE(inspected);
}

TEST(QtInstallerDesktop, MessageBoxHasOnlyOkNoIconAndTheCaption) {
  install::QtInstallerDesktop desktop(0, nullptr);
  inspectModal([&] { desktop.messageBox("Right-click context menus", "installProject"); },
               [](QWidget* modal) {
                 const auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->windowTitle(), QStringLiteral("installProject"));
                 EXPECT_EQ(box->text(), QStringLiteral("Right-click context menus"));
                 EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                 EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
               });
}

TEST(QtInstallerDesktop, HowToWindowIsTheSetupForm) {
  install::QtInstallerDesktop desktop(0, nullptr);
  inspectModal(
      [&] { desktop.showHowToWindow(); },
      [](QWidget* modal) { EXPECT_NE(qobject_cast<install::SetupForm*>(modal), nullptr); });
}

}  // namespace
}  // namespace tonvale::testing
