#pragma once
// The small controls of the desktop viewer: cards, marked icon buttons, document tabs,
// ribbon tiles and tab pills, the busy line and the full-screen exit pill.
#include "core/widgets/material_icons.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QVariantAnimation;

namespace zarn {

struct ZarnColors;

// A thin scroll bar in the palette, for the desktop viewer's scrolling areas.
QString deskScrollBarStyle(const ZarnColors& colours);

// Lets the wheel scroll a row that scrolls sideways only (the tab rows).
void scrollSidewaysWithWheel(QAbstractScrollArea* row);

// A card in the surface colour with a 1-pixel border (corners 14).
class DeskCard : public QWidget {
  Q_OBJECT
public:
  explicit DeskCard(QWidget* parent = nullptr, double radius = 14);
  // A raised card casts a soft shadow inside its margins (the floating panel).
  void setRaised(bool raised);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  double radius_;
  bool raised_ = false;
};

// An icon button (20-pixel icon) with its text as tooltip and accessible name; a marked
// one is filled with the brand tint and shows its icon in the brand-text colour.
class DeskIconButton : public QAbstractButton {
  Q_OBJECT
public:
  DeskIconButton(MaterialIcon icon, QWidget* parent = nullptr, int size = 36, int iconSize = 20);
  void setTip(const QString& tip);
  void setMarked(bool marked);
  bool isMarked() const { return marked_; }
  void setIcon(MaterialIcon icon);
  // The icon's colour when not marked (none: secondary text).
  void setIconColour(std::function<QColor(const ZarnColors&)> colour);
  QSize sizeHint() const override { return {size_, size_}; }

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

private:
  MaterialIcon icon_;
  int size_;
  int iconSize_;
  bool marked_ = false;
  std::function<QColor(const ZarnColors&)> colour_;
};

// One document tab: PDF badge, the name on one line and a small close cross. The active
// tab is filled with the page background and bordered in the brand colour.
class DeskDocTab : public QAbstractButton {
  Q_OBJECT
public:
  DeskDocTab(const QString& name, bool active, QWidget* parent = nullptr);
  bool isActive() const { return active_; }
  QAbstractButton* closeButton() const { return close_; }
  QSize sizeHint() const override;
  static constexpr int kMaxWidth = 280;

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  bool active_;
  QAbstractButton* close_;
};

// A command tile of the ribbon: a 26-pixel icon above a label of at most two lines,
// 74 wide. Marked tiles are filled with the brand tint; one without action is faded.
class DeskRibbonTile : public QAbstractButton {
  Q_OBJECT
public:
  explicit DeskRibbonTile(QWidget* parent = nullptr);
  void setCommand(MaterialIcon icon, const QString& label, bool enabled, bool active, std::optional<QColor> accent);
  bool isActive() const { return active_; }
  QSize sizeHint() const override { return {74, 66}; }

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

private:
  MaterialIcon icon_;
  bool active_ = false;
  std::optional<QColor> accent_;
};

// A tab of the ribbon's strip: a pill with a semi-bold label.
class DeskTabPill : public QAbstractButton {
  Q_OBJECT
public:
  explicit DeskTabPill(const QString& label, QWidget* parent = nullptr);
  // selected: the tab is the ribbon's tab; expanded: the ribbon shows its commands.
  void setLook(bool selected, bool expanded);
  bool isSelectedTab() const { return selected_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  bool selected_ = false;
  bool expanded_ = false;
};

// An indeterminate progress line, 3 pixels high.
class DeskBusyBar : public QWidget {
  Q_OBJECT
public:
  explicit DeskBusyBar(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  QVariantAnimation* sweep_;
};

// "Exit full screen": white on a 72 % black pill with the exit-full-screen icon.
class DeskPillButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit DeskPillButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
};

// A text button in the brand-text colour (dialog actions).
class DeskTextButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit DeskTextButton(const QString& label, QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace zarn
