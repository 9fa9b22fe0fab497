#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "gtest/gtest.h"

namespace tonvale::testing {

// The person in front of the screen, on a thread of their own: waits for a
// top-level window of the given class and title to appear, looks at it and
// answers it, while the test's thread is inside the modal loop that shows
// it. A window that never appears fails the test instead of hanging it.
class PersonAtTheScreen {
 public:
  using Answer = std::function<void(HWND window)>;

  PersonAtTheScreen(std::wstring windowClass, std::wstring title, Answer answer)
      : thread_([windowClass = std::move(windowClass), title = std::move(title),
                 answer = std::move(answer)] {
          for (int attempt = 0; attempt < 3000; ++attempt) {
            const HWND window = ::FindWindowW(windowClass.c_str(), title.c_str());
            if (window != nullptr && ::IsWindowVisible(window)) {
              answer(window);
              return;
            }
            ::Sleep(10);
          }
          ADD_FAILURE() << "no window appeared";
        }) {}

  ~PersonAtTheScreen() { thread_.join(); }
  PersonAtTheScreen(const PersonAtTheScreen&) = delete;
  PersonAtTheScreen& operator=(const PersonAtTheScreen&) = delete;

 private:
  std::thread thread_;
};

// The text of a window or control.
inline std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A child's rectangle in its parent's client coordinates.
inline RECT boxOf(HWND child) {
  RECT box{};
  ::GetWindowRect(child, &box);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

}  // namespace tonvale::testing
