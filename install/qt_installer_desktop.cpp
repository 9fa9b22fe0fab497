/*
 * Shows the installer's windows through Qt and writes terminal lines to standard output, creating
 * the QApplication only when the first window is needed.
 */
#include "install/qt_installer_desktop.h"

#include <QIcon>
#include <QMessageBox>
#include <iostream>

#include "install/setup_form.h"

namespace tonvale::install {

QtInstallerDesktop::QtInstallerDesktop(int argc, char** argv) : argc_(argc), argv_(argv) {}

QtInstallerDesktop::~QtInstallerDesktop() = default;

void QtInstallerDesktop::ensureApplication() {
  // An application made elsewhere is reused; application_ then stays empty and this object owns
  // none.
  if (QApplication::instance() != nullptr) return;
  application_ = std::make_unique<QApplication>(argc_, argv_);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/install/install.png")));
}

void QtInstallerDesktop::messageBox(const std::string& text, const std::string& caption) {
  ensureApplication();
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.exec();
}

void QtInstallerDesktop::terminalLine(const std::string& text) {
  // std::endl flushes, so the line reaches the terminal at once, even while a modal window is
  // blocking.
  std::cout << "install: " << text << std::endl;
}

void QtInstallerDesktop::showHowToWindow() {
  ensureApplication();
  SetupForm form;
  form.exec();
}

}  // namespace tonvale::install
