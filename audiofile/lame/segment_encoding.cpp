/*
 * Encodes one segment's samples on its own encoder and keeps only the frames numbered in
 * [keepFrom, keepUntil), the numbering running along the whole stream from task.firstFrame. The
 * encoder's output bytes go into a Layer3FrameSplitter, whose callback sees each whole frame in
 * order, tracks the bit reservoir of this encoder's own stream, and stores the kept frames with
 * the reservoir each one found. After the flush, the leading tag, header frame and trailer are
 * taken from the splitter and the encoder.
 */
#include "audiofile/lame/segment_encoding.h"

#include <algorithm>
#include <stdexcept>

#include "audiofile/audio_errors.h"
#include "audiofile/lame/lame_encoding.h"
#include "audiofile/lame/layer3_frame_splitter.h"
#include "audiofile/lame/layer3_packer.h"
#include "common/run_time_error.h"

namespace tonvale::audio::lame {

EncodedSegment encodeSegment(const SegmentTask& task, LameHandle encoder, int channels,
                             const std::atomic<bool>& cancelled, const std::string& destination) {
  EncodedSegment segment;
  segment.firstKept = task.keepFrom;
  // Example: firstFrame 100 and keepFrom 103 mean the first three frames are encoded but dropped,
  // so the encoder has settled by frame 103.
  std::uint64_t frameNumber = task.firstFrame;
  std::size_t reservoir = 0;
  Layer3FrameSplitter splitter(
      [&](Layer3Frame&& frame, std::size_t frameBytes) {
        const Layer3Header header = frame.header();
        // The reservoir the frame finds, before its own main data is placed on it, is what
        // ownReservoir records.
        const std::size_t before = reservoir;
        const long long after = reservoirAfter(reservoir, frameBytes - header.payloadOffset(),
                                               frame.mainData.size(), header.reservoirLimit());
        // A negative result means the frame's main data does not fit the reservoir plus its own
        // payload; this runtime_error is turned into an audio error below.
        if (after < 0) throw std::runtime_error("the encoder's own frame does not fit its stream");
        reservoir = static_cast<std::size_t>(after);
        if (frameNumber >= task.keepFrom && frameNumber < task.keepUntil) {
          segment.ownReservoir.push_back(before);
          segment.frames.push_back(std::move(frame));
        }
        ++frameNumber;
      },
      lame_get_bWriteVbrTag(encoder.get()) != 0);

  std::vector<unsigned char> encoded;
  try {
    // Samples are fed in pieces of 8192 frames so that cancellation is checked between pieces.
    constexpr std::size_t piece = 8192;
    const std::size_t total = task.samples.size() / static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at < total; at += piece) {
      // On cancellation the frames so far are returned, and leadingTag, headerFrame and trailer
      // stay empty.
      if (cancelled.load(std::memory_order_relaxed)) return segment;
      const std::size_t count = std::min(piece, total - at);
      checkLameResult(
          encodeFrames(encoder.get(), task.samples.data() + at * static_cast<std::size_t>(channels),
                       count, channels, encoded),
          destination);
      splitter.feed(encoded.data(), encoded.size());
    }
    checkLameResult(flushEncoder(encoder.get(), encoded), destination);
    splitter.feed(encoded.data(), encoded.size());
    splitter.finish();
  } catch (const RunTimeError&) {
    throw;
  } catch (const std::runtime_error& error) {
    throwAudioError(error_number::pathFileAccess, "The MP3 encoder failed while writing \"" +
                                                      destination + "\": " + error.what() + ".");
  }
  segment.leadingTag = splitter.leadingTag();
  segment.headerFrame = lameHeaderFrame(encoder.get());
  segment.trailer = splitter.trailer();
  return segment;
}

}  // namespace tonvale::audio::lame
