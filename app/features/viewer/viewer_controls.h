#pragma once
// The small controls of the viewer screen's bars: icon buttons, the outlined retry
// button, the compact banner button, the tool strip's entries and the page indicator.
#include "core/widgets/material_icons.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zarn {

struct ZarnColors;

// Named glyphs of the viewer (looked up in the icon font by name).
MaterialIcon viewerIcon(const char* name);

// A round icon button with its text as tooltip and accessible name.
class ViewerIconButton : public QAbstractButton {
  Q_OBJECT
public:
  ViewerIconButton(MaterialIcon icon, const QString& tooltip, QWidget* parent = nullptr);
  void setIcon(MaterialIcon icon);
  MaterialIcon icon() const { return icon_; }
  void setTip(const QString& tip);
  void setIconColour(std::function<QColor(const ZarnColors&)> colour) { colour_ = std::move(colour); update(); }
  QSize sizeHint() const override { return {40, 40}; }

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

private:
  MaterialIcon icon_;
  std::function<QColor(const ZarnColors&)> colour_;
};

// An outlined button: an icon and a label in the brand colour inside a border.
class ViewerOutlinedButton : public QAbstractButton {
  Q_OBJECT
public:
  ViewerOutlinedButton(MaterialIcon icon, const QString& label, QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon icon_;
};

// A small filled button whose colour the owner sets (the form banner's save button).
class ViewerCompactButton : public QAbstractButton {
  Q_OBJECT
public:
  ViewerCompactButton(MaterialIcon icon, const QString& label, QWidget* parent = nullptr);
  void setFill(const QColor& fill);
  QColor fill() const { return fill_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon icon_;
  QColor fill_;
};

// One entry of the tool strip: an icon over a one-line label, 76 wide.
class ViewerToolEntry : public QAbstractButton {
  Q_OBJECT
public:
  ViewerToolEntry(MaterialIcon icon, const QString& label, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {76, 64}; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon icon_;
};

// The page indicator over the viewer: "3 / 12" in white tabular figures on a 70 % black
// label; fades in and out over 180 ms and lets the pointer through.
class PageIndicator : public QWidget {
  Q_OBJECT
public:
  explicit PageIndicator(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return text_; }
  // Shows or hides it, fading unless motion is reduced.
  void setShown(bool shown);
  bool isShownState() const { return shown_; }
  double opacity() const { return opacity_; }
  QSize sizeHint() const override;
  static constexpr int kFadeMs = 180;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QString text_;
  bool shown_ = false;
  double opacity_ = 0;
  QVariantAnimation* fade_ = nullptr;
};

}  // namespace zarn
