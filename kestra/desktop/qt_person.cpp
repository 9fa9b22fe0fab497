#include "kestra/desktop/qt_person.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace tonvale::desktop {
namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::error:
      return QMessageBox::Critical;
    case MessageIcon::question:
      return QMessageBox::Question;
    case MessageIcon::warning:
      return QMessageBox::Warning;
    case MessageIcon::information:
      return QMessageBox::Information;
    case MessageIcon::none:
      break;
  }
  return QMessageBox::NoIcon;
}

// The program's texts break lines with a carriage return alone, which a Qt
// label would not show as a break.
QString displayText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

// "description (p1 p2)": Qt takes the patterns from the last parentheses and
// HideNameFilterDetails shows the description alone, exactly as written.
QString qtFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& pattern : filter.patterns) patterns << QString::fromStdString(pattern);
  return QString::fromStdString(filter.description) + QStringLiteral(" (") +
         patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Every dialog stands over the main window and opens centred on it, as a
// user expects of a dialog that belongs to a window.
void centreOver(QDialog& dialog, const QWindow& owner) {
  dialog.move(owner.geometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

void placeOver(QDialog& dialog, QWindow* owner) {
  if (owner == nullptr) return;
  dialog.winId();  // creates the native window whose parent is set next
  dialog.windowHandle()->setTransientParent(owner);
  dialog.resize(dialog.sizeHint().expandedTo(dialog.size()));
  centreOver(dialog, *owner);
  // A message box takes its final size only as it shows: centre it again
  // once the dialog's own loop runs.
  QTimer::singleShot(0, &dialog, [&dialog, owner] { centreOver(dialog, *owner); });
}

}  // namespace

MessageAnswer QtPerson::answerMessage(const std::string& text, MessageButtons buttons,
                                      MessageIcon icon, const std::string& caption) {
  QMessageBox box(
      toQtIcon(icon), QString::fromStdString(caption), displayText(text),
      buttons == MessageButtons::yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  placeOver(box, owner_);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MessageAnswer::yes;
    case QMessageBox::No:
      return MessageAnswer::no;
    default:
      return MessageAnswer::ok;
  }
}

std::vector<std::string> QtPerson::chooseFiles(const std::string& title,
                                               const std::vector<FileFilter>& filters) {
  QFileDialog dialog(nullptr, QString::fromStdString(title));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList qtFilters;
  for (const FileFilter& filter : filters) qtFilters << qtFilter(filter);
  // A file with another extension may still be audio the program reads.
  qtFilters << qtFilter({"All files", {"*"}});
  dialog.setNameFilters(qtFilters);
  placeOver(dialog, owner_);
  std::vector<std::string> chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdString());
  return chosen;
}

std::string QtPerson::chooseFolder(const std::string& title, const std::string& initialFolder) {
  QFileDialog dialog(nullptr, QString::fromStdString(title), QString::fromStdString(initialFolder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  placeOver(dialog, owner_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace tonvale::desktop
