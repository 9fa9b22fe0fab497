/*
 * Keeps one process-wide count of taken workers under a mutex, bounded by the encoders of
 * mp3Parallelism().
 */
#include "audiofile/worker_budget.h"

#include <mutex>

#include "audiofile/mp3_encoder_threads.h"

namespace tonvale::audio {
namespace {

std::mutex budgetLock;
int workersTaken = 0;

}  // namespace

bool takeWorker() {
  const int budget = mp3Parallelism().encoders;
  const std::lock_guard lock(budgetLock);
  if (workersTaken >= budget) return false;
  ++workersTaken;
  return true;
}

void giveWorker() {
  const std::lock_guard lock(budgetLock);
  // A give without a matching take is ignored, so the count never goes below zero.
  if (workersTaken > 0) --workersTaken;
}

}  // namespace tonvale::audio
