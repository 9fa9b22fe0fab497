#pragma once

#include <windows.h>

namespace tonvale::install::windows {

// The how-to window (frmsetupForm): the picture of a file manager with the
// "Convert to ...." entry in its context menu, a line of explanation over
// the picture's blank top, and a Close button. Its window class and control
// identifiers, for whoever looks at it from outside (tests do).
inline constexpr const wchar_t* howToWindowClass = L"TonvaleSetupForm";
inline constexpr int closeButtonId = IDOK;  // Enter closes it, as the button is the only one
inline constexpr int labelId = 100;

// Shows the window and returns once it has been closed: by its button, by
// Enter or Escape, or from its title bar.
void showHowToWindowModally(HINSTANCE instance);

}  // namespace tonvale::install::windows
