/*
 * Paints a SplashCard into a pixmap and shows it in a QSplashScreen that a single-shot timer
 * closes after the card's milliseconds. The picture is the background fill, a 6-pixel accent strip
 * along the bottom, a bold title centred above the middle and the subtitle in the accent colour
 * below it.
 */
#include "kestra/desktop/splash_screen.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace tonvale::desktop {
namespace {

QPixmap drawCard(const SplashCard& card) {
  QPixmap picture(card.width, card.height);
  picture.fill(QColor(QString::fromStdString(card.background)));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor accent(QString::fromStdString(card.accent));
  painter.fillRect(QRect(0, card.height - 6, card.width, 6), accent);

  QFont titleFont = painter.font();
  // Type sizes follow the card's height: at 200 pixels the title is 200/7 = 28 pixels and the
  // subtitle 200/14 = 14, and they never go below 12 and 10.
  titleFont.setPixelSize(std::max(12, card.height / 7));
  titleFont.setBold(true);
  painter.setFont(titleFont);
  painter.setPen(QColor(QString::fromStdString(card.foreground)));
  // The title's box ends at 60% of the height, 100 + 20 = 120 for a 200-pixel card, and the title
  // sits on its bottom edge.
  const QRect upper(16, 0, card.width - 32, card.height / 2 + card.height / 10);
  painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdString(card.title));

  QFont lineFont = titleFont;
  lineFont.setBold(false);
  lineFont.setPixelSize(std::max(10, card.height / 14));
  painter.setFont(lineFont);
  painter.setPen(accent);
  const QRect lower(16, upper.bottom() + 8, card.width - 32, card.height / 4);
  painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(card.subtitle));
  return picture;
}

}  // namespace

void SplashScreen::show(const SplashCard& card) {
  // A second show() replaces the screen, and the old one is destroyed.
  screen_ = std::make_unique<QSplashScreen>(drawCard(card), Qt::WindowStaysOnTopHint);
  screen_->setObjectName(QStringLiteral("splash"));
  screen_->show();
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, screen_.get(), &QWidget::close, Qt::UniqueConnection);
  timer_.start(card.milliseconds);
}

}  // namespace tonvale::desktop
