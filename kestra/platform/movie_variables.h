#pragma once

// The movie's variables, by their paths exactly as the movie knows them (letter
// case included). The program sets the first group and reads the second.
namespace tonvale::movie_variable {

// Program to movie.
inline constexpr const char* version = "_root.mainData.version";
inline constexpr const char* fileString = "_root.mainData.fileString";
inline constexpr const char* newListUpdate = "_root.mainData.newListUpdate";
// Each listed file's outcome of the last batch, in list order: the kinds, a
// sentence for each, and what they add up to.
inline constexpr const char* fileStatus = "_root.mainData.fileStatus";
inline constexpr const char* fileStatusText = "_root.mainData.fileStatusText";
inline constexpr const char* outcomeSummary = "_root.mainData.outcomeSummary";
// Each listed file's output of the last batch where there is one on disk (a
// converted or kept file), empty otherwise; in list order like the others.
inline constexpr const char* fileOutput = "_root.mainData.fileOutput";
inline constexpr const char* clearList = "_root.mainData.clearList";
// What an action that added files left out, and why, told once.
inline constexpr const char* skippedNote = "_root.mainData.skippedNote";
inline constexpr const char* conversionComplete = "_root.conversionComplete";
inline constexpr const char* overAllProgValue = "_root.overAllProgValue";
// Written with "_root." twice: the movie was built against this path.
inline constexpr const char* currFPV = "_root._root.currFPV";
// Each listed file's progress in whole percent while it runs, in list order,
// joined by "|": empty for a file that is not running.
inline constexpr const char* filePercents = "_root.mainData.filePercents";
inline constexpr const char* mp3PresetText = "_root.mp3PresetText";
inline constexpr const char* presetValue = "_root.mainData.mp3Setting.noneOption.presetValue";
inline constexpr const char* bitrateCounter =
    "_root.mainData.mp3Setting.noneOption.bitrate.currCounter";
inline constexpr const char* test = "_root.test";
inline constexpr const char* mainOutPath = "_root.mainOutPath";
inline constexpr const char* browseText = "_root.browseText";
// "true" while files dragged from outside hover over the window, where a
// drop adds them to the list; empty otherwise. The host sets it.
inline constexpr const char* dropTarget = "_root.mainData.dropTarget";

// Both ways: pushed at load, read back when the movie's panels change them.
inline constexpr const char* wavAsOriginal = "_root.wavAsOriginal";
inline constexpr const char* wavNormalize = "_root.wavNormalize";
inline constexpr const char* wavNormalizeValue = "_root.wavNormalizeValue";
inline constexpr const char* mp3Preset = "_root.mp3Preset";
inline constexpr const char* mp3Sampling = "_root.mp3Sampling";
inline constexpr const char* mp3ChannelMode = "_root.mp3ChannelMode";
inline constexpr const char* mp3EncoderQuality = "_root.mp3EncoderQuality";
inline constexpr const char* mp3CurrentBitrate = "_root.mp3CurrentBitrate";
inline constexpr const char* mainToSameFolder = "_root.mainToSameFolder";
// The loudness options: "true"/"false", the target in LUFS, and the
// ReplayGain choice "off", "track" or "album".
inline constexpr const char* loudnessNormalize = "_root.loudnessNormalize";
inline constexpr const char* loudnessTarget = "_root.loudnessTarget";
inline constexpr const char* mp3ReplayGain = "_root.mp3ReplayGain";

// Movie to program only.
inline constexpr const char* currItem = "_root.currItem";

}  // namespace tonvale::movie_variable
