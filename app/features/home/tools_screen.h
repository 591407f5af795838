#pragma once
// The tools screen at "/tools": the whole catalogue in four category cards, narrowed by
// its own search field (the query lives as long as the screen).
#include "features/home/home_rules.h"

#include <QAbstractButton>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace zarn {

class FadeSlideIn;
class SearchBox;
class TextView;
class TileGrid;

// One tool of a section: its picture, the "new" chip, title and subtitle, and a chevron.
class ToolsScreenTile : public QAbstractButton {
  Q_OBJECT
public:
  ToolsScreenTile(const ToolEntry& entry, QWidget* parent = nullptr);
  const ToolEntry& entry() const { return entry_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;

private:
  bool keyboardFocus_ = false;
  ToolEntry entry_;
};

// The card of one category.
class ToolSectionCard : public QWidget {
  Q_OBJECT
public:
  ToolSectionCard(int position, QWidget* parent = nullptr);
  void setSection(const ToolSection& section);
  int position() const { return position_; }
  TileGrid* grid() const { return grid_; }
  QList<ToolsScreenTile*> tiles() const;
  TextView* titleView() const { return title_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  int position_;
  QWidget* iconHolder_ = nullptr;
  QWidget* icon_ = nullptr;
  TextView* title_ = nullptr;
  TextView* subtitle_ = nullptr;
  TileGrid* grid_ = nullptr;
};

class ToolsScreen : public QWidget {
  Q_OBJECT
public:
  static constexpr int kMaxContentWidth = 1100;
  explicit ToolsScreen(QWidget* parent = nullptr);

  SearchBox* searchBox() const { return search_; }
  QString query() const { return query_; }
  // The cards in table order (hidden when their section has no entries).
  QList<ToolSectionCard*> cards() const { return cards_; }
  QList<FadeSlideIn*> cardEntrances() const { return entrances_; }
  TextView* notice() const { return notice_; }
  QScrollArea* scrollArea() const { return scroll_; }

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void retext();
  void refresh();
  void applyMargins();

  QString query_;
  QString language_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  TextView* title_ = nullptr;
  TextView* line_ = nullptr;
  SearchBox* search_ = nullptr;
  TextView* notice_ = nullptr;
  QList<ToolSectionCard*> cards_;
  QList<FadeSlideIn*> entrances_;
};

}  // namespace zarn
