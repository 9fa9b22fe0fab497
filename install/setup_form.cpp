#include "install/setup_form.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace tonvale::install {

namespace {

// Geometry in pixels: the window's twips divided by 15 (96 dots per inch).
constexpr QSize clientSize{505, 500};
constexpr QRect labelGeometry{8, 8, 489, 81};
constexpr QRect closeButtonGeometry{200, 456, 81, 33};

constexpr const char* caption = "Setup ";
constexpr const char* explanation =
    "This diagram below illustrates how to use this program to make a two way conversion "
    "between mp3 and wav files. Simply select the file(s) from your windows explorer, then right "
    "click it. From the menu that will appear, select \"Convert to ....\" and this will start the "
    "conversion ";

[[nodiscard]] QFont explanationFont() {
  // Where Times New Roman is missing, fontconfig picks its metric twin
  // (Liberation Serif), so the lines break where the window was laid out for.
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSize(12);
  return font;
}

}  // namespace

SetupForm::SetupForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      picture_(QStringLiteral(":/install/howto.jpg")),
      label1_(new QLabel(QString::fromLatin1(explanation), this)),
      cmdClose_(new QPushButton(QStringLiteral("Close"), this)) {
  setObjectName(QStringLiteral("frmsetupForm"));
  setWindowTitle(QString::fromLatin1(caption));
  setWindowIcon(QIcon(QStringLiteral(":/install/install.png")));
  setFixedSize(clientSize);

  // The button is made after the label so that it stacks above it; the tab
  // order still starts at the button.
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setGeometry(labelGeometry);
  label1_->setFont(explanationFont());
  label1_->setWordWrap(true);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label1_->setFocusPolicy(Qt::NoFocus);

  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  cmdClose_->setGeometry(closeButtonGeometry);
  cmdClose_->setAutoDefault(false);
  setTabOrder(cmdClose_, label1_);
  cmdClose_->setFocus();
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);

  centreOnScreen();
}

void SetupForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

void SetupForm::centreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame(QPoint(0, 0), clientSize);
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace tonvale::install
