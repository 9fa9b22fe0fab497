// Draws the converter's main states into PNG files for the documentation:
// the real movie and host, with the variables set as the program sets them.
// Usage: kestra-screenshots PROGRAM_FOLDER OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <cstdio>
#include <functional>

#include "kestra/desktop/instance_lock.h"
#include "kestra/desktop/movie_window.h"
#include "kestra/desktop/qt_desktop.h"
#include "kestra/desktop/qt_person.h"
#include "kestra/desktop/qt_player.h"

namespace {

using namespace tonvale;
using namespace tonvale::desktop;

// Runs the event loop a fixed five rounds so queued layout and property changes reach the scene
// before a grab; it waits for no particular condition.
void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

bool save(MovieWindow& window, const QString& folder, const QString& name) {
  settle();
  // The skin cuts the window to the movie's visible part; so does the picture.
  const QImage whole = window.window().grabWindow();
  // The crop is in logical pixels, so it is scaled by the device pixel ratio: at ratio 2 the
  // picture is 1240 by 986 pixels.
  const qreal scale = window.window().devicePixelRatio();
  const QImage picture = whole.copy(0, 0, qRound(620 * scale), qRound(493 * scale));
  const QString path = folder + "/" + name + ".png";
  // A failed save is reported on the error stream, but the run goes on; main's exit status records
  // it.
  if (!picture.save(path)) {
    std::fprintf(stderr, "kestra-screenshots: cannot write %s\n", qPrintable(path));
    return false;
  }
  // Each written path is printed on standard output, one per line.
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The application is made before the argument check, so Qt has already taken its own options out
  // of argc and argv.
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestra-screenshots PROGRAM_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string programFolder = argv[1];
  const QString output = QString::fromLocal8Bit(argv[2]);
  // mkpath creates every missing level of the output folder; its result is not checked, and an
  // unwritable folder shows up as failed saves.
  QDir().mkpath(output);

  MovieWindow window;
  QtPerson person(&window.window());
  // The desktop takes an instance lock; this one uses a fixed file name in the temporary folder.
  InstanceLock lock(QDir::tempPath().toStdString() + "/tonvale-screenshots.lock");
  QtDesktop desktop(window, person, programFolder, lock);
  QtPlayer player(window);
  player.setPlacement(-700, -300, 10000, 7700);
  player.loadMovie(0, programFolder + "/Corvane.qml");
  desktop.applySkin(programFolder + "/mask.skn", "Main");

  const std::pair<const char*, const char*> settings[] = {
      {"_root.wavAsOriginal", "true"},
      {"_root.wavNormalize", "true"},
      {"_root.wavNormalizeValue", "98"},
      {"_root.mp3Preset", "0"},
      {"_root.mp3Sampling", "7"},
      {"_root.mp3ChannelMode", "100"},
      {"_root.mp3EncoderQuality", "2"},
      {"_root.mp3CurrentBitrate", "11"},
      {"_root.mp3PresetText",
       "MPEG-1 Layer III, 192 kbit/s CBR, 44100 Hz, joint stereo (mono sources stay mono)"},
      {"_root.mainToSameFolder", "False"},
      {"_root.test", "False"},
      {"_root.mainOutPath", "/home/ada/Music/Converted"},
      {"_root.mainData.version", "7.5.0.0"},
      {"_root.loudnessNormalize", "true"},
      {"_root.loudnessTarget", "-16"},
      {"_root.mp3ReplayGain", "album"},
  };
  // Every setting is in place before the window is shown, so the first picture already reflects
  // them.
  for (const auto& [path, value] : settings) player.setVariable(path, value);
  window.show();

  // written stays false once any save fails while later saves still run: save is evaluated before
  // the && on each line, so one failure never skips a picture.
  bool written = save(window, output, "empty");
  player.setVariable("_root.mainData.fileString",
                     "/home/ada/Music/Field recordings/rain on the roof.wav|"
                     "/home/ada/Music/Interviews/2024-05-12 Margit.mp3|"
                     "/home/ada/Music/Archive/tape 03 side A.mp2|"
                     "/home/ada/Music/Demo/bassline take 7.wav");
  player.setVariable("_root.mainData.newListUpdate", "4");
  written = save(window, output, "files-listed") && written;

  // The busy state is set both on the movie and through the desktop's progress bars, with the same
  // numbers on each side: 40 for the current file and 35 overall.
  window.movie()->setProperty("converting", true);
  player.setVariable("_root._root.currFPV", "40");
  player.setVariable("_root.overAllProgValue", "35");
  for (const ProgressBar bar : {ProgressBar::pro, ProgressBar::proAll}) {
    desktop.setProgressVisible(bar, true);
  }
  desktop.setProgressValue(ProgressBar::pro, 40);
  desktop.setProgressValue(ProgressBar::proAll, 35);
  written = save(window, output, "converting") && written;

  for (const ProgressBar bar : {ProgressBar::pro, ProgressBar::proAll}) {
    desktop.setProgressVisible(bar, false);
  }
  // Each file's outcome and the summary go out before the batch's end.
  const std::string converted[] = {
      "Converted to /home/ada/Music/Converted/rain on the roof.mp3: 192 kbit/s CBR, 44,100 Hz, "
      "joint stereo; \u221221.4 LUFS \u2192 \u221215.7 LUFS, track gain \u22122.3 dB, album gain "
      "\u22122.0 dB",
      "Converted to /home/ada/Music/Converted/2024-05-12 Margit.wav: 16-bit PCM, 22,050 Hz, mono",
      "Converted to /home/ada/Music/Converted/tape 03 side A.wav: 16-bit PCM, 48,000 Hz, stereo",
      "Converted to /home/ada/Music/Converted/bassline take 7.mp3: 192 kbit/s CBR, 44,100 Hz, "
      "joint stereo",
  };
  // Each list holds four '|'-separated entries, one per path in fileString and in the same order.
  player.setVariable("_root.mainData.fileStatus", "converted|converted|converted|converted");
  player.setVariable("_root.mainData.fileStatusText",
                     converted[0] + "|" + converted[1] + "|" + converted[2] + "|" + converted[3]);
  player.setVariable("_root.mainData.outcomeSummary", "4 converted");
  player.setVariable("_root.conversionComplete", "1");
  // The first row selected: it says what was written.
  if (QObject* list = window.movie()->findChild<QObject*>(QStringLiteral("fileListPanel"))) {
    // select takes a row index wrapped in a QVariant; when no panel is found, the row is left
    // unselected and the picture is still saved.
    QMetaObject::invokeMethod(list, "select", Q_ARG(QVariant, 0));
  }
  written = save(window, output, "done") && written;

  // A batch that did not convert everything: the failed row is selected and
  // shows the message the user was given.
  player.setVariable("_root.mainData.fileStatus", "converted|failed|kept|converted");
  // The second entry carries a newline inside its text; only '|' separates the entries.
  player.setVariable(
      "_root.mainData.fileStatusText",
      converted[0] +
          "|Erro No32001 occured.\n Error Description \"/home/ada/Music/Interviews/2024-05-12 "
          "Margit.mp3\" is not an audio file that can be decoded: no MPEG audio frames were "
          "found.|/home/ada/Music/Converted/tape 03 side A.wav already exists and was kept; "
          "nothing was written|" +
          converted[3]);
  player.setVariable("_root.mainData.outcomeSummary", "2 converted, 1 failed, 1 kept");
  // Row 1 is the second file, the one marked failed.
  if (QObject* list = window.movie()->findChild<QObject*>(QStringLiteral("fileListPanel"))) {
    QMetaObject::invokeMethod(list, "select", Q_ARG(QVariant, 1));
  }
  written = save(window, output, "done-with-failures") && written;
  window.movie()->setProperty("done", false);

  // The movie's own functions open the sheets; no program listens here, so
  // the commands they raise go nowhere.
  const char* const tabs[] = {"options-output", "options-mp3", "options-wav", "options-loudness"};
  // The index given to openOptions picks the sheet, and tabs names each picture in the same order:
  // 0 is options-output, 3 is options-loudness.
  for (int tab = 0; tab < 4; ++tab) {
    QMetaObject::invokeMethod(window.movie(), "openOptions", Q_ARG(QVariant, tab));
    written = save(window, output, tabs[tab]) && written;
  }
  QMetaObject::invokeMethod(window.movie(), "closeOptions");
  QMetaObject::invokeMethod(window.movie(), "openAbout");
  written = save(window, output, "about") && written;
  // Exit status 1 when any picture could not be written, 0 only when all ten were.
  return written ? 0 : 1;
}
