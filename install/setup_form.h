#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace tonvale::install {

// The how-to window (frmsetupForm): the picture of a file manager with the
// "Convert to ...." entry in its context menu, a line of explanation over the
// picture's blank top, and a Close button.
class SetupForm : public QDialog {
  Q_OBJECT

 public:
  explicit SetupForm(QWidget* parent = nullptr);

  [[nodiscard]] QLabel* label() const { return label1_; }
  [[nodiscard]] QPushButton* closeButton() const { return cmdClose_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void centreOnScreen();

  QPixmap picture_;
  QLabel* label1_;
  QPushButton* cmdClose_;
};

}  // namespace tonvale::install
