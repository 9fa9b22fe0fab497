/*
 * Tests the how-to window: fixed size and caption, label and close-button placement, text font and
 * fit, tab order, bundled picture, and that the button and the title bar both end its modal run.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "install/setup_form.h"

namespace tonvale::testing {
namespace {

using install::SetupForm;

TEST(SetupForm, HasTheCaptionSizeAndButtonsOfTheHowToWindow) {
  SetupForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Setup "));
  EXPECT_EQ(form.objectName(), QStringLiteral("frmsetupForm"));
  EXPECT_EQ(form.size(), QSize(505, 500));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.windowIcon().isNull());
}

TEST(SetupForm, PlacesTheLabelAndTheCloseButton) {
  SetupForm form;
  EXPECT_EQ(form.label()->objectName(), QStringLiteral("Label1"));
  EXPECT_EQ(form.label()->geometry(), QRect(8, 8, 489, 81));
  EXPECT_EQ(form.label()->text().toStdString(),
            "This diagram below illustrates how to use this program to make a two way conversion "
            "between mp3 and wav files. Simply select the file(s) from your windows explorer, "
            "then right click it. From the menu that will appear, select \"Convert to ....\" and "
            "this will start the conversion ");
  EXPECT_TRUE(form.label()->wordWrap());
  EXPECT_EQ(form.closeButton()->objectName(), QStringLiteral("cmdClose"));
  EXPECT_EQ(form.closeButton()->geometry(), QRect(200, 456, 81, 33));
  EXPECT_EQ(form.closeButton()->text(), QStringLiteral("Close"));
}

TEST(SetupForm, WritesTheTextInTimesOrItsMetricTwinInsideItsBox) {
  SetupForm form;
  const QFontInfo used(form.label()->font());
  // Either family is accepted, since which one the font resolves to depends on the fonts installed
  // on the machine.
  EXPECT_TRUE(used.family() == QStringLiteral("Times New Roman") ||
              used.family() == QStringLiteral("Liberation Serif"))
      << used.family().toStdString();
  EXPECT_EQ(form.label()->font().pointSize(), 12);
  EXPECT_FALSE(used.bold());
  EXPECT_FALSE(used.italic());
  // The wrapped text, at the label's width of 489, must need no more than the label's height of
  // 81.
  EXPECT_LE(form.label()->heightForWidth(489), 81);
}

TEST(SetupForm, TabsToTheCloseButtonFirst) {
  SetupForm form;
  QWidget* first = form.nextInFocusChain();
  // Walks the focus chain from the form, skipping widgets that take no tab focus; reaching the
  // form again ends the walk.
  while (first != &form && !(first->focusPolicy() & Qt::TabFocus))
    first = first->nextInFocusChain();
  EXPECT_EQ(first, form.closeButton());
}

TEST(SetupForm, CarriesItsPictureAtNaturalSize) {
  const QPixmap picture(QStringLiteral(":/install/howto.jpg"));
  // The ':/' path reads from Qt's resource system; the picture must keep 509 by 457 pixels.
  EXPECT_EQ(picture.size(), QSize(509, 457));
}

// Runs the window modally, does `action` once it is up, and tells whether the
// action ended it (a window that stays open is shut after a while, so that a
// failing test ends).
bool actionEndsModalWindow(SetupForm& form, const std::function<void()>& action) {
  bool stillOpen = false;
  // With zero delay, the action runs inside the event loop that `exec` starts, once the window is
  // up.
  QTimer::singleShot(0, &form, action);
  // Five seconds on, a window still open is marked and ended, so that `exec` returns.
  QTimer::singleShot(5000, &form, [&] {
    stillOpen = true;
    form.done(QDialog::Rejected);
  });
  form.exec();
  // True only when the fallback never fired and the window is hidden.
  return !stillOpen && !form.isVisible();
}

TEST(SetupForm, CloseButtonEndsTheModalWindow) {
  SetupForm form;
  EXPECT_TRUE(actionEndsModalWindow(form, [&] { form.closeButton()->click(); }));
}

TEST(SetupForm, ClosingFromTheTitleBarEndsTheModalWindow) {
  SetupForm form;
  EXPECT_TRUE(actionEndsModalWindow(form, [&] { form.close(); }));
}

}  // namespace
}  // namespace tonvale::testing
