#include "install/windows/howto_window.h"

#include <objbase.h>

#include "install/windows/howto_picture.h"
#include "install/windows/resource_ids.h"

namespace tonvale::install::windows {
namespace {

// Geometry in pixels: the window's twips divided by 15 (96 dots per inch).
// The program declares no DPI awareness, so Windows scales the whole window
// on a denser screen, picture included.
constexpr SIZE clientSize{505, 500};
constexpr RECT labelBox{8, 8, 8 + 489, 8 + 81};
constexpr RECT closeButtonBox{200, 456, 200 + 81, 456 + 33};
constexpr int labelPoints = 12;

constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;  // no minimise, maximise

constexpr const wchar_t* caption = L"Setup ";
constexpr const wchar_t* explanation =
    L"This diagram below illustrates how to use this program to make a two way conversion "
    L"between mp3 and wav files. Simply select the file(s) from your windows explorer, then right "
    L"click it. From the menu that will appear, select \"Convert to ....\" and this will start the "
    L"conversion ";

struct FontDeleter {
  void operator()(HFONT font) const { ::DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// What the window procedure needs while the window is open.
struct FormState {
  Bitmap picture;
  Font labelFont;
  bool open = true;
};

Font explanationFont() {
  const HDC screen = ::GetDC(nullptr);
  const int height = -::MulDiv(labelPoints, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  return Font(::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            VARIABLE_PITCH | FF_ROMAN, L"Times New Roman"));
}

void paintPicture(HWND window, const FormState& state) {
  PAINTSTRUCT paint;
  const HDC target = ::BeginPaint(window, &paint);
  if (state.picture != nullptr) {
    BITMAP size{};
    ::GetObjectW(state.picture.get(), sizeof(size), &size);
    const HDC source = ::CreateCompatibleDC(target);
    const HGDIOBJ previous = ::SelectObject(source, state.picture.get());
    ::BitBlt(target, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, previous);
    ::DeleteDC(source);
  }
  ::EndPaint(window, &paint);
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<FormState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      ::SetWindowLongPtrW(
          window, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      break;
    case WM_PAINT:
      if (state != nullptr) {
        paintPicture(window, *state);
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      // The label lies over the picture's blank top: only its letters are
      // drawn, the picture shows through.
      ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    case WM_COMMAND:
      if (LOWORD(wParam) == closeButtonId || LOWORD(wParam) == IDCANCEL) {
        ::DestroyWindow(window);
        return 0;
      }
      break;
    case WM_DESTROY:
      if (state != nullptr) state->open = false;
      // Wakes the loop below, which waits for a posted message: a close that
      // was sent from another thread posts none.
      ::PostMessageW(nullptr, WM_NULL, 0, 0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void registerFormClass(HINSTANCE instance) {
  WNDCLASSEXW formClass{};
  if (::GetClassInfoExW(instance, howToWindowClass, &formClass)) return;
  formClass.cbSize = sizeof(formClass);
  formClass.lpfnWndProc = formProcedure;
  formClass.hInstance = instance;
  formClass.hIcon = static_cast<HICON>(::LoadImageW(
      instance, MAKEINTRESOURCEW(TONVALE_INSTALL_ICON), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  formClass.hIconSm = static_cast<HICON>(::LoadImageW(
      instance, MAKEINTRESOURCEW(TONVALE_INSTALL_ICON), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  formClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = howToWindowClass;
  ::RegisterClassExW(&formClass);
}

// The window's outer rectangle for the client size, centred in the screen's
// work area.
RECT centredFrame() {
  RECT frame{0, 0, clientSize.cx, clientSize.cy};
  ::AdjustWindowRectEx(&frame, windowStyle, FALSE, 0);
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  const LONG left = work.left + (work.right - work.left - width) / 2;
  const LONG top = work.top + (work.bottom - work.top - height) / 2;
  return {left, top, left + width, top + height};
}

HWND createChild(HWND form, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                 const RECT& box, int id) {
  return ::CreateWindowExW(
      0, windowClass, text, WS_CHILD | WS_VISIBLE | style, box.left, box.top, box.right - box.left,
      box.bottom - box.top, form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(form, GWLP_HINSTANCE)), nullptr);
}

// COM for the picture's decoder, on this thread, for as long as the window
// is open.
class ComApartment {
 public:
  ComApartment() : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (initialised_) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

}  // namespace

void showHowToWindowModally(HINSTANCE instance) {
  const ComApartment com;
  registerFormClass(instance);
  FormState state{loadHowToPicture(instance), explanationFont()};

  const RECT frame = centredFrame();
  const HWND form = ::CreateWindowExW(0, howToWindowClass, caption, windowStyle, frame.left,
                                      frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                      nullptr, nullptr, instance, &state);
  if (form == nullptr) return;

  // The button first: it comes first in the tab order and has the focus.
  const HWND close = createChild(form, L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON,
                                 closeButtonBox, closeButtonId);
  ::SendMessageW(close, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  const HWND label =
      createChild(form, L"STATIC", explanation, SS_LEFT | SS_NOPREFIX, labelBox, labelId);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(state.labelFont.get()), FALSE);

  ::ShowWindow(form, SW_SHOWNORMAL);
  ::UpdateWindow(form);
  ::SetFocus(close);

  MSG message;
  while (state.open) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // A request to quit ends the window too, and stays for the caller's
      // own loop, if any.
      ::DestroyWindow(form);
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) {
      ::DestroyWindow(form);
      break;
    }
    if (::IsDialogMessageW(form, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace tonvale::install::windows
