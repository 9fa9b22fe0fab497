#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace tonvale::install::windows {

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { ::DeleteObject(bitmap); }
};
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// The how-to window's picture, a JPEG among the program's resources, as a
// bitmap at its natural size; empty when it cannot be decoded (the window
// then goes without it). COM must be initialised on the calling thread.
[[nodiscard]] Bitmap loadHowToPicture(HINSTANCE instance);

}  // namespace tonvale::install::windows
