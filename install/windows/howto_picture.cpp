/*
 * Finds the how-to picture among the module's raw-data resources, decodes its first frame through
 * WIC into 32-bit BGR pixels, and copies them into a top-down DIB section of the same size. Each
 * failing step returns an empty bitmap, so the caller gets either a whole picture or none.
 */
#include "install/windows/howto_picture.h"

#include <wincodec.h>
#include <wrl/client.h>

#include "install/windows/resource_ids.h"

namespace tonvale::install::windows {
namespace {

using Microsoft::WRL::ComPtr;

// A view into the resource's bytes; data stays null when the resource was not found or not loaded.
struct Resource {
  const BYTE* data = nullptr;
  DWORD size = 0;
};

// RT_RCDATA, spelled for the wide-character call whatever UNICODE says.
const wchar_t* const rawData = MAKEINTRESOURCEW(10);

// Resources stay mapped for the life of the module; nothing to release.
Resource findPicture(HINSTANCE instance) {
  const HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(TONVALE_HOWTO_PICTURE), rawData);
  if (found == nullptr) return {};
  const HGLOBAL loaded = ::LoadResource(instance, found);
  if (loaded == nullptr) return {};
  return {static_cast<const BYTE*>(::LockResource(loaded)), ::SizeofResource(instance, found)};
}

// The first frame, converted to 32-bit BGR, which a DIB section holds as is.
ComPtr<IWICBitmapSource> decode(const Resource& picture) {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))))
    return nullptr;
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(picture.data), picture.size)))
    return nullptr;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                              &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  return converter;
}

}  // namespace

Bitmap loadHowToPicture(HINSTANCE instance) {
  const Resource picture = findPicture(instance);
  if (picture.data == nullptr) return nullptr;
  const ComPtr<IWICBitmapSource> source = decode(picture);
  UINT width = 0;
  UINT height = 0;
  // A zero-sized image is refused before any DIB section is made for it.
  if (source == nullptr || FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0)
    return nullptr;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // rows from the top, as WIC gives them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // A null device context is enough for a DIB section with DIB_RGB_COLORS; bits receives the pixel
  // memory the bitmap owns.
  Bitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap == nullptr) return nullptr;
  // Four bytes per 32-bit pixel keeps every row DWORD-aligned, so this stride matches the DIB's
  // rows: a 500-pixel-wide picture has 2000-byte rows, and the buffer holds stride times height
  // bytes.
  const UINT stride = width * 4;
  // On a failed copy the bitmap goes out of scope and its deleter frees it.
  if (FAILED(source->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits))))
    return nullptr;
  return bitmap;
}

}  // namespace tonvale::install::windows
