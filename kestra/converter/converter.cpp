/*
 * Carries out the converter's commands over its file list, settings, batch state and reader/writer
 * pair. The batch driver gets two ways to convert a file. runJob uses the shared reader and writer
 * and the live settings. makeWorkerJob builds a self-contained job with its own reader, writer and
 * settings copy for files converted side by side. load must run before start or
 * encoderDescription, because both jobs and the description dereference the reader and writer that
 * load creates.
 */
#include "kestra/converter/converter.h"

#include <memory>
#include <utility>

#include "kestra/conversion/conversion_job.h"
#include "kestra/conversion/mp3_settings.h"
#include "kestra/conversion/wav_options.h"
#include "kestra/settings/settings_table.h"

namespace tonvale {

Converter::Converter(Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
                     SettingsWriter writeSettings, Questions& questions, DesktopServices desktop)
    : settings_(settings),
      encoderSettings_(encoderSettings),
      writeSettings_(std::move(writeSettings)),
      questions_(questions),
      desktop_(desktop),
      driver_(list_, batch_, desktop, questions, settings,
              [this](const audio::OutputFormat& format, const std::string& path) {
                return runJob(format, path);
              }) {
  // Worker jobs are built per file on demand, so each one captures the settings and albums current
  // at that moment.
  driver_.runFilesSideBySide([this](const audio::OutputFormat& format, const std::string& path) {
    return makeWorkerJob(format, path);
  });
  // The albums first: a batch's jobs need them from its start.
  driver_.addListener(albums_);
}

void Converter::load() {
  audio_.read = std::make_unique<audio::AudioFile>();
  audio_.write = std::make_unique<audio::AudioFile>();
  batch_.isIdle = true;
}

void Converter::applyMp3Settings() {
  if (!audio_.write) return;  // before load: load's caller applies them
  tonvale::applyMp3Settings(settings_, encoderSettings_, *audio_.write, desktop_.dialogs);
}

ListedPaths Converter::addPaths(const std::vector<std::string>& paths, WayIn way,
                                const std::string& baseFolder) {
  return appendIntake(list_, takeIn(paths, way, baseFolder));
}

bool Converter::remove(std::size_t position) {
  // The && stops early while a batch runs: the list stays untouched and false is returned.
  return batch_.isIdle && list_.removeAt(position);
}

void Converter::clear() {
  if (batch_.isIdle) list_.clear();
}

void Converter::changeSettings(const std::function<void(Settings&)>& change) {
  change(settings_);
  bringIntoRange(settings_);
  // This clamps the level on top of bringIntoRange; for example, a change that sets 0 stores 1.
  settings_.wavNormalizeValue = clampedNormalizeLevel(settings_.wavNormalizeValue);
  applyMp3Settings();
}

std::string Converter::encoderDescription() const {
  return audio_.write->settingsDescription();
}

void Converter::start() {
  driver_.start();
}

void Converter::cancel() {
  driver_.cancel();
}

std::vector<std::string> Converter::saveSettings() {
  return writeSettings_(settings_);
}

void Converter::release() {
  // Side-by-side files are abandoned first, then the shared writer and reader are closed.
  driver_.abandonRunningFiles();
  if (audio_.write) audio_.write->close();
  if (audio_.read) audio_.read->close();
}

FileOutcome Converter::runJob(const audio::OutputFormat& format, const std::string& path) {
  // The driver fills the progress slot that worker jobs get from their caller.
  ConversionContext context{questions_,    desktop_.session, settings_, *audio_.read,
                            *audio_.write, batch_,           driver_,   albums_.current()};
  return convertFile(format, path, context);
}

WorkerJob Converter::makeWorkerJob(const audio::OutputFormat& format, const std::string& path) {
  auto read = std::make_shared<audio::AudioFile>();
  auto write = std::make_shared<audio::AudioFile>();
  // The worker's writer takes the encoder settings that applyMp3Settings gave the main writer.
  write->useEncoderSettingsOf(*audio_.write);
  // The job copies the settings, path and albums, so later changes do not reach a job already
  // made. It holds the reader and writer as shared pointers for as long as it lives.
  return [&format, path, settings = settings_, read, write, albums = albums_.current()](
             Questions& questions, Session& session, BatchState& batch,
             ProgressReporter& progress) {
    ConversionContext context{questions, session, settings, *read, *write, batch, progress, albums};
    return convertFile(format, path, context);
  };
}

}  // namespace tonvale
