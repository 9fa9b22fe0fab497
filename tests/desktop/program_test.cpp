// The kestra program itself, run as a person runs it from a terminal.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace tonvale::desktop {
namespace {

// Without a display: no window system can be opened, so anything that needs
// one would end the program with Qt's abort.
QProcessEnvironment withoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  return environment;
}

TEST(Program, HelpAndVersionNeedNoDisplay) {
  const struct {
    const char* argument;
    const char* starts;
  } cases[] = {{"--help", "Usage: kestra [FILE...]\n"},
               {"-h", "Usage: kestra [FILE...]\n"},
               {"--version", "kestra (Tonvale Converter) 7.5.0.0\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    QProcess kestra;
    kestra.setProcessEnvironment(withoutDisplay());
    kestra.start(KESTRA_PROGRAM, {QString::fromLatin1(c.argument)});
    ASSERT_TRUE(kestra.waitForFinished(30000));
    EXPECT_EQ(kestra.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kestra.exitCode(), 0) << kestra.readAllStandardError().toStdString();
    EXPECT_TRUE(kestra.readAllStandardOutput().startsWith(c.starts));
  }
}

}  // namespace
}  // namespace tonvale::desktop
