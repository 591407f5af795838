#pragma once
// A tappable card for one tool: its icon, title and optional subtitle, in a regular
// (left-aligned) or compact (centred, title only) form, with an optional "new" chip.
#include <QAbstractButton>

#include <functional>

#include "core/widgets/material_icons.h"

class QVariantAnimation;

namespace zarn {

class NewChip;
class TextView;
class ToolIcon;

class ToolTile : public QAbstractButton {
  Q_OBJECT
public:
  ToolTile(MaterialIcon icon, const QColor& colour, const QString& title, const QString& subtitle,
           std::function<void()> onTap, bool compact, const QString& newLabel = {},
           QWidget* parent = nullptr);

  bool isCompact() const { return compact_; }
  ToolIcon* toolIcon() const { return icon_; }
  TextView* titleView() const { return title_; }
  TextView* subtitleView() const { return subtitle_; }  // null without a subtitle
  NewChip* newChip() const { return chip_; }             // null without a "new" label

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  bool event(QEvent*) override;

private:
  bool compact_;
  std::function<void()> onTap_;
  ToolIcon* icon_ = nullptr;
  TextView* title_ = nullptr;
  TextView* subtitle_ = nullptr;
  NewChip* chip_ = nullptr;
  QVariantAnimation* ripple_ = nullptr;
  QPointF rippleOrigin_;
  bool keyboardFocus_ = false;
};

}  // namespace zarn
