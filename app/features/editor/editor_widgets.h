#pragma once
// The small controls of the page editor's bars: the rounded panels, the tool buttons, the
// colour circles and the icon buttons of the bottom bar.
#include "core/widgets/material_icons.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace zarn {

struct ZarnColors;

// A panel in the surface colour with a 1-pixel border frame and rounded corners.
class EditorPanel : public QWidget {
public:
  explicit EditorPanel(double radius, QWidget* parent = nullptr);
  // Surface variant instead of surface, without a frame (the canvas area).
  void setCanvasLook(bool on);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  double radius_;
  bool canvasLook_ = false;
};

// One tool of the tool row: a 22-pixel glyph above an 11-pixel label, on a rounded shape
// tinted with the brand tint while it is the active tool.
class EditorToolButton : public QAbstractButton {
public:
  EditorToolButton(MaterialIcon glyph, QWidget* parent = nullptr);
  void setSelectedTool(bool selected);
  bool isSelectedTool() const { return selected_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon glyph_;
  bool selected_ = false;
  double wash_ = 0;  // 0..1, the tint's share while it animates
  QPointer<QVariantAnimation> fade_;
};

// A 26-pixel colour circle, framed 3 pixels in the info colour when chosen.
class ColorDot : public QAbstractButton {
  Q_OBJECT  // the options bar finds its dots among its other buttons by type

public:
  explicit ColorDot(quint32 argb, QWidget* parent = nullptr);
  quint32 colour() const { return argb_; }
  void setChosen(bool chosen);
  bool isChosen() const { return chosen_; }
  // A small white eyedropper mark over the colour ("Original color").
  void setDropperMark(bool on);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  quint32 argb_;
  bool chosen_ = false;
  bool dropper_ = false;
};

// An icon button of the editor's bars: a glyph in primary text (tertiary when disabled, or
// the colour given), a wash while hovered, its label as tooltip and accessible name.
class EditorIconButton : public QAbstractButton {
public:
  using ColourFn = std::function<QColor(const ZarnColors&)>;
  EditorIconButton(MaterialIcon glyph, QWidget* parent = nullptr);
  // The square's side (40 in the wide layout, smaller where the bar is narrow).
  void setSide(int side);
  void setGlyphColour(ColourFn colour);
  QColor glyphColour() const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon glyph_;
  ColourFn colour_;
};

}  // namespace zarn
