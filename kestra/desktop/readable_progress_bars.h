#pragma once

namespace tonvale::desktop {

// Lets assistive technology read the value of the movie's progress bars
// (Quick Controls' ProgressBar): Qt Quick names them progress bars but
// offers no value for them. Call it once, before the first Qt Quick window
// is made, so that it is asked before Qt Quick's own.
void installReadableProgressBars();

}  // namespace tonvale::desktop
