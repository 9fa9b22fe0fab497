#include "audiofile/early_write_back.h"

namespace tonvale::audio {

void startEarlyWriteBack(int /*descriptor*/, long long /*offset*/, long long /*length*/) noexcept {}

}  // namespace tonvale::audio
