#pragma once
// The block shown in place of an empty list: a tinted circle with an icon, a title, a
// text and, when both a label and an action are given, a filled button.
#include <QWidget>

#include <functional>

#include "core/widgets/material_icons.h"

namespace zarn {

class FilledButton;
class TextView;

// A circle in a palette colour with a glyph centred in it.
class IconDisc : public QWidget {
  Q_OBJECT
public:
  using ColourFn = std::function<QColor(const QWidget*)>;
  IconDisc(MaterialIcon icon, int diameter, int glyphSize, ColourFn fill, ColourFn glyph,
           QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon icon_;
  int glyphSize_;
  ColourFn fill_;
  ColourFn glyph_;
};

class EmptyState : public QWidget {
  Q_OBJECT
public:
  EmptyState(MaterialIcon icon, const QString& title, const QString& text,
             const QString& actionLabel = {}, std::function<void()> action = {},
             QWidget* parent = nullptr);

  TextView* titleView() const { return title_; }
  TextView* textView() const { return text_; }
  FilledButton* button() const { return button_; }  // null unless label and action are given

private:
  TextView* title_;
  TextView* text_;
  FilledButton* button_ = nullptr;
};

}  // namespace zarn
