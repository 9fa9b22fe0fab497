// The movie's own copy of the program's tables (mp3_tables.js) must offer
// exactly what the program and the audio library know: the presets by number
// and name, and the sampling-frequency and bit-rate indexes.
#include <gtest/gtest.h>

#include <QFile>
#include <QJSEngine>
#include <string>

#include "audiofile/audio_file.h"
#include "audiofile/mp3_presets.h"
#include "kestra/conversion/mp3_settings.h"
#include "tests/support/scripted_desktop.h"

namespace tonvale {
namespace {

QJSValue movieTables(QJSEngine& engine) {
  QFile file(QStringLiteral(TONVALE_MOVIE_FOLDER "/mp3_tables.js"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QString script = QString::fromUtf8(file.readAll());
  script.remove(QStringLiteral(".pragma library"));
  const QJSValue result = engine.evaluate(script);
  EXPECT_FALSE(result.isError()) << result.toString().toStdString();
  return engine.globalObject();
}

TEST(MovieTables, PresetsAreTheAudioLibrarysPresets) {
  QJSEngine engine;
  const QJSValue presets = movieTables(engine).property(QStringLiteral("presets"));
  const auto table = audio::mp3Presets();
  // The length is checked first, and then each entry by its index, so the order must match as well
  // as the contents.
  ASSERT_EQ(presets.property(QStringLiteral("length")).toInt(), static_cast<int>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const QJSValue entry = presets.property(static_cast<quint32>(i));
    EXPECT_EQ(entry.property(QStringLiteral("number")).toInt(), table[i].number);
    EXPECT_EQ(entry.property(QStringLiteral("name")).toString().toStdString(), table[i].name);
    EXPECT_EQ(entry.property(QStringLiteral("description")).toString().toStdString(),
              table[i].description);
  }
}

// The greyed bit-rate field of a preset shows what the encoder writes for
// it: its constant or average rate, or VBR.
TEST(MovieTables, APresetsBitRateTextIsWhatTheEncoderWrites) {
  QJSEngine engine;
  const QJSValue presets = movieTables(engine).property(QStringLiteral("presets"));
  const auto table = audio::mp3Presets();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The preset goes through the same settings and AudioFile description that the encoder writes,
    // so the movie is compared against that line and not against a copy of the table.
    audio::Mp3EncoderSettings settings;
    settings.setPreset(table[i].number);
    audio::AudioFile writer;
    writer.attachEncoderSettings(settings);
    const std::string line = writer.settingsDescription();
    const std::string shown = presets.property(static_cast<quint32>(i))
                                  .property(QStringLiteral("bitrate"))
                                  .toString()
                                  .toStdString();
    SCOPED_TRACE(line);
    if (line.find("VBR quality") != std::string::npos) {
      EXPECT_EQ(shown, "VBR");
    } else if (const auto at = line.find("ABR, average "); at != std::string::npos) {
      // 13 is the length of "ABR, average ". The substring runs up to and including " kbit/s", so
      // a line such as "ABR, average 128 kbit/s" expects the movie to show "about 128 kbit/s".
      EXPECT_EQ("about " + line.substr(at + 13, line.find(" kbit/s", at) + 7 - at - 13), shown);
    } else {
      const auto colon = line.find(": ");
      // The substring runs from just after ": " up to and including " kbit/s". So "...: 320 kbit/s
      // CBR" expects "320 kbit/s".
      EXPECT_EQ(line.substr(colon + 2, line.find(" kbit/s CBR") + 7 - colon - 2), shown);
    }
  }
}

TEST(MovieTables, SamplingAndBitRateIndexesMatchTheProgramsTables) {
  QJSEngine engine;
  const QJSValue tables = movieTables(engine);
  const QJSValue hz = tables.property(QStringLiteral("samplingHz"));
  const QJSValue kbps = tables.property(QStringLiteral("bitratesKbps"));
  // The index lookups take this desktop. Its messages being empty at the end shows that no index
  // in range made them report anything.
  testing::ScriptedDesktop desktop;
  ASSERT_EQ(hz.property(QStringLiteral("length")).toInt(), 9);
  for (std::int16_t i = 0; i < 9; ++i) {
    EXPECT_EQ(hz.property(static_cast<quint32>(i)).toInt(), samplingFreqFromIndex(i, desktop));
  }
  ASSERT_EQ(kbps.property(QStringLiteral("length")).toInt(), 15);
  for (std::int16_t i = 0; i < 15; ++i) {
    EXPECT_EQ(kbps.property(static_cast<quint32>(i)).toInt(), bitrateFromIndex(i, desktop));
  }
  EXPECT_TRUE(desktop.messages.empty());
}

}  // namespace
}  // namespace tonvale
