// Writes the program's icon as a Windows icon file, for install.exe:
//   write_windows_icon ICON.png ICON.ico
// The icon file holds one 32 x 32 image with 256 colours in the classic
// form (a palette, the colour indices and a transparency mask, rows from
// the bottom), which every Windows shows; the colours are the PNG's own.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>

namespace {

void put16(QByteArray& out, std::uint16_t value) {
  out.append(static_cast<char>(value & 0xff));
  out.append(static_cast<char>(value >> 8));
}

void put32(QByteArray& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xffff));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

bool transparent(const QImage& icon, int x, int y) {
  return qAlpha(icon.color(icon.pixelIndex(x, y))) < 128;
}

// The image as stored in the icon file: header, palette, colour indices
// and the 1-bit mask (set where the image is transparent).
QByteArray iconImage(const QImage& icon) {
  const int size = icon.width();
  QByteArray image;
  put32(image, 40);  // header size
  put32(image, static_cast<std::uint32_t>(size));
  put32(image, static_cast<std::uint32_t>(size * 2));  // colours and mask, stacked
  put16(image, 1);                                     // planes
  put16(image, 8);                                     // bits per pixel
  put32(image, 0);                                     // no compression
  put32(image, 0);
  put32(image, 0);
  put32(image, 0);
  put32(image, 256);
  put32(image, 0);
  for (int i = 0; i < 256; ++i) {
    const QRgb colour = i < icon.colorCount() ? icon.color(i) : 0;
    image.append(static_cast<char>(qBlue(colour)));
    image.append(static_cast<char>(qGreen(colour)));
    image.append(static_cast<char>(qRed(colour)));
    image.append('\0');
  }
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x)
      image.append(transparent(icon, x, y) ? '\0' : static_cast<char>(icon.pixelIndex(x, y)));
  for (int y = size - 1; y >= 0; --y) {
    for (int byte = 0; byte < size / 8; ++byte) {
      unsigned char bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (transparent(icon, byte * 8 + bit, y)) bits |= 0x80 >> bit;
      image.append(static_cast<char>(bits));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_windows_icon ICON.png ICON.ico\n");
    return 2;
  }
  const QImage icon(QString::fromLocal8Bit(argv[1]));
  if (icon.format() != QImage::Format_Indexed8 || icon.width() != 32 || icon.height() != 32) {
    std::fprintf(stderr, "write_windows_icon: %s is not a 32 x 32 icon with a palette\n", argv[1]);
    return 1;
  }
  const QByteArray image = iconImage(icon);
  QByteArray file;
  put16(file, 0);  // reserved
  put16(file, 1);  // an icon
  put16(file, 1);  // one image
  file.append(static_cast<char>(32));
  file.append(static_cast<char>(32));
  file.append('\0');  // 256 colours
  file.append('\0');
  put16(file, 1);
  put16(file, 8);
  put32(file, static_cast<std::uint32_t>(image.size()));
  put32(file, 22);  // the image follows this directory
  file.append(image);

  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
    std::fprintf(stderr, "write_windows_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
