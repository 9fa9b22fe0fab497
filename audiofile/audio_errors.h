#pragma once

#include <string>

namespace tonvale::audio {

// The library's own failures, counted from 32001. Where a classic run-time
// number fits (error_number in common/run_time_error.h) it is used instead.
namespace audio_error {
inline constexpr int notDecodable = 32001;       // not an audio file this library decodes
inline constexpr int damagedData = 32002;        // decoding stopped on damaged data
inline constexpr int unsupportedOutput = 32003;  // output extension is neither .mp3 nor .wav
inline constexpr int encoderRefused = 32004;     // LAME refused the settings
inline constexpr int invalidStream = 32005;      // output sampling rate or channels unusable
}  // namespace audio_error

// Throws RunTimeError for a failed system call on `path`, chosen by `err`
// (an errno value): `action` says what was being done ("open", "write").
[[noreturn]] void throwSystemError(int err, const std::string& path, const std::string& action);

[[noreturn]] void throwAudioError(int number, const std::string& description);

}  // namespace tonvale::audio
