#pragma once
// The what's-new card over the whole window: a dimming backdrop that blocks the pages and,
// centred, the card with the logo, the title, the version, the lines of this version and
// "Got it", the only way to close it.
#include "core/widgets/material_icons.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QScrollArea;

namespace zarn {

class FadeSlideIn;

struct WhatsNewItem {
  MaterialIcon icon;
  QString title;
  QString text;
};

// The card's lines in the active language, in order.
QList<WhatsNewItem> whatsNewItems();

class WhatsNewOverlay : public QWidget {
  Q_OBJECT
public:
  explicit WhatsNewOverlay(QWidget* parent = nullptr);

  QAbstractButton* gotItButton() const { return gotIt_; }
  QWidget* card() const { return card_; }
  QScrollArea* lines() const { return lines_; }

  static constexpr int kMaxCardWidth = 460;
  static constexpr double kMaxHeightFraction = 0.82;
  static constexpr int kMargin = 20;

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;

private:
  void place();

  FadeSlideIn* entrance_ = nullptr;
  QWidget* card_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* footer_ = nullptr;
  QScrollArea* lines_ = nullptr;
  QWidget* linesBody_ = nullptr;
  QAbstractButton* gotIt_ = nullptr;
};

}  // namespace zarn
