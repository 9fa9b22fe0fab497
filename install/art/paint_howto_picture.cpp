// Paints the how-to window's background picture and the program's icon:
//   paint_howto_picture PICTURE.jpg ICON.png
// The picture is 509 x 457: a file manager with several MP3 files selected
// and the context menu open on them, "Convert to ...." highlighted, below a
// blank band that the window's explanation is written over.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The palette shared by the drawing functions. The icon reuses frameDark and menuHighlight, so
// icon and picture share colours.
const QColor paper{255, 255, 255};
const QColor frameDark{52, 73, 110};
const QColor frameLight{92, 124, 178};
const QColor sidebar{238, 241, 246};
const QColor gridLine{228, 231, 236};
const QColor selection{204, 224, 250};
const QColor selectionEdge{122, 170, 230};
const QColor menuHighlight{51, 122, 214};
const QColor text{30, 30, 30};
const QColor mutedText{105, 110, 118};

// Sizes are set in pixels, so the text keeps its size in the image whatever the screen's
// resolution.
QFont uiFont(int pixelSize, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A 13 x 9 body with a 6 x 3 tab over its top-left corner, covering rows y to y + 11.
void drawFolderIcon(QPainter& p, int x, int y) {
  p.setPen(QColor(196, 150, 40));
  p.setBrush(QColor(240, 196, 80));
  p.drawRect(x, y + 2, 13, 9);
  p.drawRect(x, y, 6, 3);
}

// The page's top edge stops at x + 9 and a diagonal cuts down to y + 4, which gives the folded
// corner. The tint colours the note drawn on it.
void drawAudioIcon(QPainter& p, int x, int y, const QColor& tint) {
  p.setPen(QColor(150, 150, 150));
  p.setBrush(paper);
  QPainterPath page;
  page.moveTo(x, y);
  page.lineTo(x + 9, y);
  page.lineTo(x + 13, y + 4);
  page.lineTo(x + 13, y + 15);
  page.lineTo(x, y + 15);
  page.closeSubpath();
  p.drawPath(page);
  p.setPen(Qt::NoPen);
  p.setBrush(tint);
  // Head, stem and flag of a note.
  p.drawEllipse(QRectF(x + 2.5, y + 9.5, 4, 3.5));
  p.drawRect(QRectF(x + 5.5, y + 4, 1.3, 7));
  p.drawRect(QRectF(x + 5.5, y + 4, 4, 1.3));
}

void drawWindowFrame(QPainter& p, const QRect& window) {
  p.setPen(QColor(40, 40, 40, 60));
  p.setBrush(QColor(0, 0, 0, 30));
  // The shadow is drawn first, offset 3 down and right, so the frame covers all of it but a
  // 3-pixel edge on the right and bottom.
  p.drawRect(window.translated(3, 3));
  QLinearGradient title(window.topLeft(), window.topRight());
  title.setColorAt(0, frameDark);
  title.setColorAt(1, frameLight);
  p.setPen(frameDark);
  p.setBrush(title);
  p.drawRect(window);
  p.setPen(Qt::white);
  p.setFont(uiFont(11, true));
  p.drawText(window.left() + 8, window.top() + 15, QStringLiteral("Music - File Manager"));
  // minimise, maximise and close boxes
  for (int i = 0; i < 3; ++i) {
    // Boxes are 17 apart and 14 wide, so the last (i == 2), drawn red as the close box, spans
    // right - 20 to right - 6.
    const QRect box(window.right() - 54 + i * 17, window.top() + 4, 14, 13);
    p.setPen(QColor(230, 230, 240));
    p.setBrush(i == 2 ? QColor(196, 72, 60) : frameLight);
    p.drawRect(box);
  }
  // Below the 22-pixel title bar, with a 3-pixel border on the other sides: 22 + 3 = 25 from the
  // height.
  const QRect inner(window.left() + 3, window.top() + 22, window.width() - 6, window.height() - 25);
  p.setPen(Qt::NoPen);
  p.setBrush(paper);
  p.drawRect(inner);
  // address bar
  p.setBrush(QColor(246, 247, 249));
  // The top 24 pixels of the inner area are the address bar; paintPicture adds the same 22 + 24 to
  // find where the content starts.
  p.drawRect(inner.left(), inner.top(), inner.width(), 24);
  p.setPen(QColor(190, 195, 204));
  p.setBrush(paper);
  p.drawRect(inner.left() + 6, inner.top() + 4, inner.width() - 12, 16);
  p.setPen(mutedText);
  p.setFont(uiFont(10));
  p.drawText(inner.left() + 12, inner.top() + 16, QStringLiteral("Home  >  Music  >  Albums"));
}

void drawSidebar(QPainter& p, const QRect& area) {
  p.setPen(Qt::NoPen);
  p.setBrush(sidebar);
  p.drawRect(area);
  p.setPen(gridLine);
  p.drawLine(area.topRight(), area.bottomRight());
  const char* places[] = {"Home", "Desktop", "Documents", "Music", "Pictures", "Downloads"};
  p.setFont(uiFont(10));
  int y = area.top() + 10;
  for (const char* place : places) {
    // "Music" is the place the address bar shows, so its row gets the current-place band.
    if (QString::fromLatin1(place) == QStringLiteral("Music")) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(218, 226, 238));
      p.drawRect(area.left(), y - 3, area.width() - 1, 18);
    }
    drawFolderIcon(p, area.left() + 6, y);
    p.setPen(text);
    p.drawText(area.left() + 24, y + 10, QString::fromLatin1(place));
    // Rows are 22 apart, so the six places take 132 pixels.
    y += 22;
  }
}

struct FileRow {
  const char* name;
  const char* size;
  const char* type;
  bool selected;
};

void drawFileList(QPainter& p, const QRect& area) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(246, 247, 249));
  // An 18-pixel header band. The column offsets 24, 200 and 262 are repeated for each row below.
  p.drawRect(area.left(), area.top(), area.width(), 18);
  p.setPen(mutedText);
  p.setFont(uiFont(10));
  p.drawText(area.left() + 24, area.top() + 13, QStringLiteral("Name"));
  p.drawText(area.left() + 200, area.top() + 13, QStringLiteral("Size"));
  p.drawText(area.left() + 262, area.top() + 13, QStringLiteral("Type"));
  p.setPen(gridLine);
  p.drawLine(area.left(), area.top() + 18, area.right(), area.top() + 18);

  // Rows 02 to 05 are selected, forming one run.
  const FileRow rows[] = {
      {"01 Harbour Lights.mp3", "4.2 MB", "MP3 audio", false},
      {"02 Night Ferry.mp3", "5.8 MB", "MP3 audio", true},
      {"03 Salt and Cedar.mp3", "3.9 MB", "MP3 audio", true},
      {"04 Long Way North.mp3", "6.1 MB", "MP3 audio", true},
      {"05 Quiet Engine.mp3", "4.7 MB", "MP3 audio", true},
      {"06 Lanterns.mp3", "5.0 MB", "MP3 audio", false},
      {"07 Lanterns (demo).wav", "38.4 MB", "WAV audio", false},
      {"08 Tidewater.mp3", "4.4 MB", "MP3 audio", false},
      {"cover.jpg", "212 kB", "JPEG image", false},
  };
  // The first row starts 22 below the list top and the rows are 22 apart, so the nine rows end 220
  // below it. That is within the 291-pixel height paintPicture gives the content.
  int y = area.top() + 22;
  for (const FileRow& row : rows) {
    if (row.selected) {
      p.setPen(selectionEdge);
      p.setBrush(selection);
      // The band starts 2 above the row and is 19 high, leaving a 3-pixel gap to the next row's
      // band.
      p.drawRect(area.left() + 2, y - 2, area.width() - 5, 19);
    }
    const QString name = QString::fromLatin1(row.name);
    // The name's ending picks the icon: ".jpg" gets a plain green block, ".wav" a green note and
    // the rest a red note.
    if (name.endsWith(QStringLiteral(".jpg"))) {
      p.setPen(QColor(150, 150, 150));
      p.setBrush(QColor(150, 190, 120));
      p.drawRect(area.left() + 6, y, 13, 15);
    } else {
      drawAudioIcon(
          p, area.left() + 6, y,
          name.endsWith(QStringLiteral(".wav")) ? QColor(40, 140, 90) : QColor(200, 70, 50));
    }
    p.setPen(text);
    p.setFont(uiFont(10));
    p.drawText(area.left() + 24, y + 11, name);
    p.setPen(mutedText);
    p.drawText(area.left() + 200, y + 11, QString::fromLatin1(row.size));
    p.drawText(area.left() + 262, y + 11, QString::fromLatin1(row.type));
    y += 22;
  }
}

// An arrow pointer with a tail, white with a black edge, whose tip is exactly at `tip`.
void drawCursor(QPainter& p, QPointF tip) {
  QPainterPath arrow;
  arrow.moveTo(tip);
  arrow.lineTo(tip + QPointF(0, 16));
  arrow.lineTo(tip + QPointF(4, 12));
  arrow.lineTo(tip + QPointF(7, 18));
  arrow.lineTo(tip + QPointF(9.5, 17));
  arrow.lineTo(tip + QPointF(6.5, 11));
  arrow.lineTo(tip + QPointF(11.5, 11));
  arrow.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
}

void drawContextMenu(QPainter& p, QPoint topLeft) {
  const char* entries[] = {"Open", "Play",      "Add to Playlist", "-", "Convert to ....",
                           "-",    "Open With", "Send To",         "-", "Cut",
                           "Copy", "Delete",    "Rename",          "-", "Properties"};
  constexpr int width = 170;
  int height = 6;
  // 6 pixels of padding, 20 per entry and 7 per separator: with 11 entries and 4 separators, 6 +
  // 220 + 28 = 254.
  for (const char* entry : entries) height += entry[0] == '-' ? 7 : 20;
  const QRect menu(topLeft, QSize(width, height));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawRect(menu.translated(3, 3));
  p.setPen(QColor(160, 164, 172));
  p.setBrush(QColor(250, 250, 251));
  p.drawRect(menu);

  int y = menu.top() + 3;
  // Set when the highlighted entry is reached; with no such entry the cursor would be drawn at (0,
  // 0).
  QPointF cursorTip;
  for (const char* entry : entries) {
    if (entry[0] == '-') {
      p.setPen(gridLine);
      p.drawLine(menu.left() + 6, y + 3, menu.right() - 6, y + 3);
      y += 7;
      continue;
    }
    const QString label = QString::fromLatin1(entry);
    const bool highlighted = label == QStringLiteral("Convert to ....");
    if (highlighted) {
      p.setPen(Qt::NoPen);
      p.setBrush(menuHighlight);
      p.drawRect(menu.left() + 2, y, width - 3, 20);
      // The tip sits 118 in and 9 down, in the middle of the highlighted row.
      cursorTip = QPointF(menu.left() + 118, y + 9);
    }
    // Only "Open" is drawn bold.
    p.setFont(uiFont(11, label == QStringLiteral("Open")));
    p.setPen(highlighted ? Qt::white : text);
    p.drawText(menu.left() + 26, y + 14, label);
    // These two get a ">" at the right edge to show a submenu.
    if (label == QStringLiteral("Open With") || label == QStringLiteral("Send To"))
      p.drawText(menu.right() - 16, y + 14, QStringLiteral(">"));
    y += 20;
  }
  drawCursor(p, cursorTip);
}

QImage paintPicture() {
  // No alpha channel, as the picture is saved as JPEG.
  QImage image(509, 457, QImage::Format_RGB32);
  image.fill(paper);
  QPainter p(&image);
  // Shapes keep hard edges while text stays smooth.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);

  // Starting at y 104 leaves a blank band of 104 pixels above the window for the explanation.
  const QRect window(14, 104, 478, 340);
  drawWindowFrame(p, window);
  // 104 + 22 + 24 = 150: below the title bar and the address bar that drawWindowFrame draws.
  const int contentTop = window.top() + 22 + 24;
  const QRect content(window.left() + 3, contentTop, window.width() - 6,
                      window.bottom() - 2 - contentTop);
  // The sidebar is 96 wide and the list starts at 97, keeping the sidebar's right edge line
  // visible.
  drawSidebar(p, QRect(content.left(), content.top(), 96, content.height()));
  drawFileList(p,
               QRect(content.left() + 97, content.top(), content.width() - 97, content.height()));
  // The file list's first row starts at y 172, so row 02, the first selected one, is at 194, just
  // beside the menu's top at 190. The menu's 254 pixels then reach y 443, the window's bottom
  // edge.
  drawContextMenu(p, QPoint(280, 190));
  return image;
}

QImage paintIcon() {
  // A transparent start, so pixels no shape touches stay transparent in the PNG.
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  // Crisp edges keep the icon within its 256 colours without dithering.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(frameDark, 1));
  p.setBrush(QColor(250, 250, 251));
  p.drawRoundedRect(QRectF(3.5, 2.5, 20, 27), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 70, 50));
  p.drawEllipse(QRectF(7, 19, 7, 6));
  p.drawRect(QRectF(12, 8, 2, 14));
  p.drawRect(QRectF(12, 8, 7, 2.5));
  p.setBrush(menuHighlight);
  // The blue badge with its white arrow overlaps the page's lower right corner.
  p.drawRoundedRect(QRectF(17, 17, 13, 12), 2, 2);
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(QPointF(20, 23), QPointF(27, 23));
  p.drawLine(QPointF(24, 20), QPointF(27, 23));
  p.drawLine(QPointF(24, 26), QPointF(27, 23));
  return icon;
}

// The icon as a 256-colour image with its exact colours (Qt's own
// conversion dithers towards a fixed palette).
QImage withColourTable(const QImage& image) {
  // Distinct colours in first-seen order, scanning rows top to bottom. Fully transparent pixels
  // count as one colour, so the table keeps their alpha.
  QList<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!colours.contains(image.pixel(x, y))) colours.append(image.pixel(x, y));
  // More than 256 colours cannot fit an 8-bit table, so Qt's dithering conversion is used instead.
  if (colours.size() > 256) return image.convertToFormat(QImage::Format_Indexed8);
  QImage indexed(image.size(), QImage::Format_Indexed8);
  indexed.setColorTable(colours);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      indexed.setPixel(x, y, static_cast<uint>(colours.indexOf(image.pixel(x, y))));
  return indexed;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: paint_howto_picture PICTURE.jpg ICON.png\n");
    return 2;
  }
  // Saved as JPEG at quality 92.
  if (!paintPicture().save(QString::fromLocal8Bit(argv[1]), "JPG", 92)) {
    std::fprintf(stderr, "paint_howto_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  // Indexed and 32 x 32, which is the only form write_windows_icon accepts as its input.
  const QImage icon = withColourTable(paintIcon());
  if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "paint_howto_picture: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
