#pragma once

namespace tonvale::desktop {

// The movie is flat 2D drawing. Qt Quick's software scene graph repaints only
// the parts that changed (the bars and the percentages while converting),
// where the OpenGL one redraws the whole window for every frame, which costs
// as much as the conversion when OpenGL itself runs on the processor
// (llvmpipe, remote displays, virtual machines). So the software one is
// chosen unless the user asked for a backend (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND). Must run before the first window is made.
void chooseSceneGraph();

}  // namespace tonvale::desktop
