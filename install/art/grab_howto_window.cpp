// Saves a picture of the how-to window as it shows on screen:
//   grab_howto_window SCREENSHOT.png
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "install/setup_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: grab_howto_window SCREENSHOT.png\n");
    return 2;
  }
  tonvale::install::SetupForm form;
  form.show();
  QApplication::processEvents();
  if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "grab_howto_window: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
