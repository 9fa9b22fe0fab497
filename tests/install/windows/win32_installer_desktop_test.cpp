// The installer's Win32 desktop as a person meets it: the system's message
// box and the how-to window, looked at and answered from another thread
// while the program waits in them, as it does for a person.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "install/windows/howto_picture.h"
#include "install/windows/howto_window.h"
#include "install/windows/win32_installer_desktop.h"
#include "tests/install/windows/person_at_the_screen.h"

namespace tonvale::testing {
namespace {

using install::windows::Win32InstallerDesktop;

// The id of the message box's OK button, which the person clicks to answer.
constexpr int okButton = IDOK;

// Collects the visible windows below the given one; the captureless lambda serves as the
// enumeration callback, gets the vector through the LPARAM and returns TRUE to go on with the next
// child.
std::vector<HWND> visibleChildren(HWND window) {
  std::vector<HWND> children;
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM list) {
        if (::IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

bool isButton(HWND window) {
  // Class names are read into 32 characters, enough for "Button"; a longer name is cut and does
  // not match.
  wchar_t name[32] = {};
  ::GetClassNameW(window, name, 32);
  return std::wstring(name) == L"Button";
}

bool showsAnIcon(HWND window) {
  for (HWND child : visibleChildren(window)) {
    wchar_t name[32] = {};
    ::GetClassNameW(child, name, 32);
    // An icon counts only from a Static control styled SS_ICON that actually holds an icon handle.
    if (std::wstring(name) == L"Static" &&
        (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        ::SendMessageW(child, STM_GETICON, 0, 0) != 0)
      return true;
  }
  return false;
}

TEST(Win32InstallerDesktop, MessageBoxHasTheCaptionTheTextAndOnlyOk) {
  const std::string text =
      "Right-click context menus have now been set.  Grüße \"Convert to ....\".";
  std::wstring shownText;
  std::vector<std::wstring> buttons;
  // Starts true so that, if the person never answered the box, the expectation below fails.
  bool icon = true;
  {
    // Leaving the block joins the person's thread, so the values it captured are final before the
    // expectations read them.
    PersonAtTheScreen person(L"#32770", L"installProject", [&](HWND box) {
      shownText = textOf(::GetDlgItem(box, 0xFFFF));
      for (HWND child : visibleChildren(box))
        if (isButton(child)) buttons.push_back(textOf(child));
      icon = showsAnIcon(box);
      ::SendMessageW(::GetDlgItem(box, okButton), BM_CLICK, 0, 0);
    });
    // Stays in the box's modal loop on this thread until the person clicks OK from the other
    // thread.
    Win32InstallerDesktop(::GetModuleHandleW(nullptr)).messageBox(text, "installProject");
  }
  // The UTF-8 "Grüße" of the text arrives as the UTF-16 letters ü and ß.
  EXPECT_EQ(shownText,
            L"Right-click context menus have now been set.  Gr\u00fc\u00dfe \"Convert to ....\".");
  EXPECT_EQ(buttons, std::vector<std::wstring>{L"OK"});
  EXPECT_FALSE(icon);
}

// What the how-to window holds, in pixels of a 96 dots-per-inch screen.
TEST(HowToWindow, HoldsTheExplanationTheButtonAndThePicture) {
  std::wstring caption;
  RECT client{};
  LONG style = 0;
  std::wstring label;
  std::wstring labelFont;
  LONG labelFontHeight = 0;
  RECT labelBox{};
  std::wstring button;
  RECT buttonBox{};
  bool buttonFirstInTabOrder = false;
  bool buttonHasFocus = false;
  {
    // The caption, trailing blank included, is how the person finds this window.
    PersonAtTheScreen person(install::windows::howToWindowClass, L"Setup ", [&](HWND form) {
      caption = textOf(form);
      ::GetClientRect(form, &client);
      style = ::GetWindowLongW(form, GWL_STYLE);
      const HWND labelControl = ::GetDlgItem(form, install::windows::labelId);
      label = textOf(labelControl);
      labelBox = boxOf(labelControl);
      LOGFONTW font{};
      ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(labelControl, WM_GETFONT, 0, 0)),
                   sizeof(font), &font);
      labelFont = font.lfFaceName;
      labelFontHeight = font.lfHeight;
      const HWND closeButton = ::GetDlgItem(form, install::windows::closeButtonId);
      button = textOf(closeButton);
      buttonBox = boxOf(closeButton);
      // With no start control given, GetNextDlgTabItem returns the first control in the tab order.
      buttonFirstInTabOrder = ::GetNextDlgTabItem(form, nullptr, FALSE) == closeButton;
      GUITHREADINFO focus{};
      focus.cbSize = sizeof(focus);
      // Focus belongs to a thread, so it is asked of the window's own thread rather than the
      // person's.
      buttonHasFocus = ::GetGUIThreadInfo(::GetWindowThreadProcessId(form, nullptr), &focus) &&
                       focus.hwndFocus == closeButton;
      ::SendMessageW(closeButton, BM_CLICK, 0, 0);
    });
    Win32InstallerDesktop(::GetModuleHandleW(nullptr)).showHowToWindow();
  }
  EXPECT_EQ(caption, L"Setup ");
  EXPECT_EQ(client.right, 505);
  EXPECT_EQ(client.bottom, 500);
  // The window keeps its size: no frame to drag, no minimise or maximise box.
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_NE(style & WS_SYSMENU, 0);  // closes from its title bar
  EXPECT_EQ(label,
            L"This diagram below illustrates how to use this program to make a two way conversion "
            L"between mp3 and wav files. Simply select the file(s) from your windows explorer, "
            L"then right click it. From the menu that will appear, select \"Convert to ....\" and "
            L"this will start the conversion ");
  EXPECT_EQ(labelFont, L"Times New Roman");
  EXPECT_EQ(labelFontHeight, -16);  // 12 points at 96 dots per inch
  // The label keeps 8 pixels on each side: 8 + 489 = 497, leaving 8 up to the client's 505.
  EXPECT_EQ(labelBox.left, 8);
  EXPECT_EQ(labelBox.top, 8);
  EXPECT_EQ(labelBox.right - labelBox.left, 489);
  EXPECT_EQ(labelBox.bottom - labelBox.top, 81);
  EXPECT_EQ(button, L"Close");
  // The button spans 200 to 281 across and 456 to 489 down, inside the 500 pixel client height.
  EXPECT_EQ(buttonBox.left, 200);
  EXPECT_EQ(buttonBox.top, 456);
  EXPECT_EQ(buttonBox.right - buttonBox.left, 81);
  EXPECT_EQ(buttonBox.bottom - buttonBox.top, 33);
  EXPECT_TRUE(buttonFirstInTabOrder);
  EXPECT_TRUE(buttonHasFocus);
}

// Every way a person closes the window ends the wait for it.
TEST(HowToWindow, ClosesByButtonKeysAndTitleBar) {
  // Each way of closing, with its name for the failure message; the keys are posted rather than
  // sent, so they travel through the window's message loop as a pressed key does.
  const struct {
    const char* name;
    std::function<void(HWND form)> close;
  } ways[] = {
      {"the button's click",
       [](HWND form) {
         ::SendMessageW(::GetDlgItem(form, install::windows::closeButtonId), BM_CLICK, 0, 0);
       }},
      {"Enter",
       [](HWND form) {
         ::PostMessageW(::GetDlgItem(form, install::windows::closeButtonId), WM_KEYDOWN, VK_RETURN,
                        0);
       }},
      {"Escape",
       [](HWND form) {
         ::PostMessageW(::GetDlgItem(form, install::windows::closeButtonId), WM_KEYDOWN, VK_ESCAPE,
                        0);
       }},
      {"the title bar's close box",
       [](HWND form) { ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  // Each way opens a fresh window and closes it in its own way.
  for (const auto& way : ways) {
    bool closed = false;
    {
      PersonAtTheScreen person(install::windows::howToWindowClass, L"Setup ",
                               [&](HWND form) { way.close(form); });
      Win32InstallerDesktop(::GetModuleHandleW(nullptr)).showHowToWindow();
      // Reached only once showHowToWindow has returned.
      closed = true;
    }
    EXPECT_TRUE(closed) << way.name;
    // After the wait ends no window of the class is left, so each way destroyed the window rather
    // than hiding it.
    EXPECT_EQ(::FindWindowW(install::windows::howToWindowClass, nullptr), nullptr) << way.name;
  }
}

// The picture among the program's resources decodes at its natural size:
// the blank band the label lies over, and the highlighted menu entry.
TEST(HowToPicture, DecodesAtItsNaturalSize) {
  // The picture is loaded with COM initialised on this thread, and the inner block ends the
  // picture's life before CoUninitialize.
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    const install::windows::Bitmap picture =
        install::windows::loadHowToPicture(::GetModuleHandleW(nullptr));
    ASSERT_NE(picture, nullptr);
    BITMAP size{};
    ::GetObjectW(picture.get(), sizeof(size), &size);
    EXPECT_EQ(size.bmWidth, 509);
    EXPECT_EQ(size.bmHeight, 457);

    const HDC memory = ::CreateCompatibleDC(nullptr);
    // The bitmap is selected into a memory device context so GetPixel can read it; the previous
    // object goes back in before the context is deleted.
    const HGDIOBJ previous = ::SelectObject(memory, picture.get());
    // Each channel may be off by up to 23: (60, 130, 200) passes for (51, 122, 214), off by 9, 8
    // and 14.
    const auto looksLike = [](COLORREF colour, int r, int g, int b) {
      return std::abs(GetRValue(colour) - r) < 24 && std::abs(GetGValue(colour) - g) < 24 &&
             std::abs(GetBValue(colour) - b) < 24;
    };
    EXPECT_TRUE(looksLike(::GetPixel(memory, 250, 40), 255, 255, 255));  // the blank band
    EXPECT_TRUE(looksLike(::GetPixel(memory, 290, 270), 51, 122, 214));  // "Convert to ...."
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
  }
  ::CoUninitialize();
}

}  // namespace
}  // namespace tonvale::testing
