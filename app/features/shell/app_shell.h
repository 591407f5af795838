#pragma once
// The frame around every page of the shell routes. On a window at least 900 wide it shows
// the sidebar on the left and the top bar (open-document chips, search field, account
// button) above the page; on a narrower one an app bar on top and a floating bottom bar
// whose round add button opens a sheet of every tool. Resizing across 900 switches at
// once; the page, the search text and the sidebar's scroll position stay.
#include "core/router/router.h"
#include "features/shell/shell_rules.h"
#include "features/viewer/viewer_args.h"

#include <QAbstractButton>
#include <QPointer>

class QLineEdit;
class QScrollArea;
class QVariantAnimation;
class QHBoxLayout;

namespace zarn {

class AccountButton;
class BottomSheet;
class SidebarProfile;
class TextView;
class ToolTile;

// One entry of the sidebar: glyph (or tool picture) and label; filled with the brand
// colour while selected.
class SidebarTile : public QAbstractButton {
  Q_OBJECT
public:
  SidebarTile(NavItem item, QWidget* parent = nullptr);
  const NavItem& item() const { return item_; }
  void setItem(NavItem item);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // 0 = no fill, 1 = the full brand fill (it moves over 200 ms).
  double fillProgress() const { return fill_; }
  TextView* labelView() const { return label_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;

private:
  void rebuildGlyph();
  void run();

  NavItem item_;
  bool selected_ = false;
  double fill_ = 0;
  QWidget* glyph_ = nullptr;
  TextView* label_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  QVariantAnimation* anim_ = nullptr;
  bool keyboardFocus_ = false;
};

class ShellSidebar : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWidth = 248;
  explicit ShellSidebar(QWidget* parent = nullptr);
  void setLocation(const QString& location);
  // Every entry, in table order, the settings entry last.
  QList<SidebarTile*> tiles() const { return tiles_; }
  SidebarTile* tileFor(const QString& route) const;
  QScrollArea* navList() const { return navList_; }
  SidebarProfile* profile() const { return profile_; }
  QAbstractButton* brandHeader() const { return brand_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void retext();

  QString location_;
  QList<SidebarTile*> tiles_;
  QScrollArea* navList_ = nullptr;
  SidebarProfile* profile_ = nullptr;
  QAbstractButton* brand_ = nullptr;
  TextView* tagline_ = nullptr;
  TextView* section_ = nullptr;
};

// The rounded search field of the top bar: every change sets the shared search text.
class ShellSearchField : public QWidget {
  Q_OBJECT
public:
  explicit ShellSearchField(QWidget* parent = nullptr);
  QLineEdit* lineEdit() const { return edit_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* edit_;
};

// One open document: its badge, name and a close cross.
class DocChip : public QAbstractButton {
  Q_OBJECT
public:
  static constexpr int kMaxWidth = 220;
  // The narrowest a chip is squeezed to before the row scrolls.
  static constexpr int kMinWidth = 120;
  DocChip(ViewerArgs args, QWidget* parent = nullptr);
  const ViewerArgs& args() const { return args_; }
  QAbstractButton* closeButton() const { return close_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;

private:
  ViewerArgs args_;
  TextView* name_ = nullptr;
  QAbstractButton* close_ = nullptr;
  bool keyboardFocus_ = false;
};

// The chips of the open documents in list order, scrolling sideways, newest in view.
class OpenDocsStrip : public QWidget {
  Q_OBJECT
public:
  explicit OpenDocsStrip(QWidget* parent = nullptr);
  QList<DocChip*> chips() const { return chips_; }
  QScrollArea* scrollArea() const { return scroll_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void rebuild();
  // Chips that would not fit side by side share the room (names cut at their end, never
  // less than kMinWidth); only then does the row scroll.
  void fitChips();

  QScrollArea* scroll_ = nullptr;
  QWidget* row_ = nullptr;
  QList<DocChip*> chips_;
  bool stickToEnd_ = false;
};

class ShellTopBar : public QWidget {
  Q_OBJECT
public:
  explicit ShellTopBar(QWidget* parent = nullptr);
  void setShowSearch(bool show);
  ShellSearchField* searchField() const { return search_; }
  OpenDocsStrip* strip() const { return strip_; }
  AccountButton* accountButton() const { return account_; }

private:
  ShellSearchField* search_ = nullptr;
  OpenDocsStrip* strip_ = nullptr;
  AccountButton* account_ = nullptr;
};

class ShellAppBar : public QWidget {
  Q_OBJECT
public:
  static constexpr int kHeight = 56;
  explicit ShellAppBar(QWidget* parent = nullptr);
  QAbstractButton* settingsButton() const { return settings_; }
  AccountButton* accountButton() const { return account_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QAbstractButton* settings_ = nullptr;
  AccountButton* account_ = nullptr;
};

// One item of the floating bar: glyph in a pill, label below.
class BarItemButton : public QAbstractButton {
  Q_OBJECT
public:
  BarItemButton(BarItem item, QWidget* parent = nullptr);
  const BarItem& item() const { return item_; }
  void setItem(BarItem item);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  double fillProgress() const { return fill_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;

private:
  BarItem item_;
  bool selected_ = false;
  double fill_ = 0;
  QVariantAnimation* anim_ = nullptr;
  bool keyboardFocus_ = false;
};

// The floating bar: 66 high with five slots; the third holds the add button, which the
// shell lays over the bar (it rises 16 above its top edge).
class FloatingBar : public QWidget {
  Q_OBJECT
public:
  static constexpr int kBarHeight = 66;
  static constexpr int kSideMargin = 14;
  static constexpr int kBottomMargin = 10;
  static constexpr int kAddDiameter = 56;
  static constexpr int kAddRise = 16;
  explicit FloatingBar(QWidget* parent = nullptr);
  void setLocation(const QString& location);
  QList<BarItemButton*> items() const { return items_; }
  BarItemButton* itemFor(const QString& route) const;
  // The bar's box inside this widget.
  QRect barRect() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void placeItems();
  QList<BarItemButton*> items_;
};

// The round add button over the floating bar.
class AddButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit AddButton(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;
private:
  bool keyboardFocus_ = false;
};

// Opens the sheet of every tool over the window of the context: "Open PDF" and one compact
// tile per catalogue entry in three columns. The sheet closes before the chosen entry runs.
BottomSheet* showAddSheet(QWidget* context);

class AppShell : public ShellFrame {
  Q_OBJECT
public:
  explicit AppShell(QWidget* parent = nullptr);
  void setContent(QWidget* navigator) override;
  void setLocation(const QString& path) override;
  const QString& location() const { return location_; }
  bool isWide() const { return wide_; }

  ShellSidebar* sidebar() const { return sidebar_; }
  ShellTopBar* topBar() const { return topBar_; }
  ShellAppBar* appBar() const { return appBar_; }
  FloatingBar* floatingBar() const { return floatingBar_; }
  AddButton* addButton() const { return add_; }
  QWidget* content() const { return content_; }

protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void applyLayout();
  void placeOverlays();

  QString location_;
  bool wide_ = true;
  bool laidOut_ = false;
  ShellSidebar* sidebar_ = nullptr;
  ShellTopBar* topBar_ = nullptr;
  ShellAppBar* appBar_ = nullptr;
  FloatingBar* floatingBar_ = nullptr;
  AddButton* add_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* contentHolder_ = nullptr;
};

}  // namespace zarn
