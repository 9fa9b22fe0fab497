#pragma once

namespace tonvale::audio {

// The workers this process converts with, counted once: a batch takes one for
// every file it runs at once, and an MP3 writer one for every segment encoder
// beyond its first (which runs on its file's worker). The count is the
// encoders of mp3Parallelism(), the --threads setting, so that files side by
// side and their encoders together never outnumber it.

// One more worker, when the budget has one left.
[[nodiscard]] bool takeWorker();
// Hands back a worker takeWorker gave.
void giveWorker();

}  // namespace tonvale::audio
