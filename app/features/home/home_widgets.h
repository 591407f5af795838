#pragma once
// Small views shared by the home, files and tools screens: a search box drawn in the
// palette, a grid that lays its tiles out in columns chosen from its width, and a row
// that wraps its children onto further lines when they do not fit.
#include <QWidget>

#include <functional>

class QLineEdit;

namespace zarn {

class SearchBox : public QWidget {
  Q_OBJECT
public:
  struct Look {
    double radius = 12;
    bool surfaceFill = true;  // surface colour, else the muted fill
    bool outlined = true;     // 1-px border outline while not focused
  };
  SearchBox(Look look, QWidget* parent = nullptr);
  QLineEdit* lineEdit() const { return edit_; }
  void setHint(const QString& hint);
  QSize sizeHint() const override;

signals:
  void textChanged(const QString& text);

protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  Look look_;
  QLineEdit* edit_;
};

// Tiles in rows of `columns(width)` cells, each (width - (columns - 1) x spacing) /
// columns wide and rowHeight high (or as high as the tallest tile of its row needs when
// rowHeight is 0).
class TileGrid : public QWidget {
  Q_OBJECT
public:
  explicit TileGrid(std::function<int(int width)> columns, int spacing, int rowHeight = 0,
                    QWidget* parent = nullptr);
  // Takes over the tiles (the earlier ones are deleted).
  void setTiles(const QList<QWidget*>& tiles);
  QList<QWidget*> tiles() const { return tiles_; }
  void setRowHeight(int height);
  void setColumns(std::function<int(int width)> columns);
  int columnsFor(int width) const { return columns_(width); }
  int columnCount() const { return columns_(width()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  int rowHeightOf(int row, int columns, int cellWidth) const;
  void place();

  std::function<int(int)> columns_;
  int spacing_;
  int rowHeight_;
  QList<QWidget*> tiles_;
};

// Children side by side with a gap, wrapping to a new line (with its own gap) when the
// next does not fit.
class WrapRow : public QWidget {
  Q_OBJECT
public:
  WrapRow(int spacing, int runSpacing, QWidget* parent = nullptr);
  void addItem(QWidget* child);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  int arrange(int width, bool apply) const;
  int spacing_;
  int runSpacing_;
  QList<QWidget*> items_;
};

// A box in the surface colour with a 1-px border and rounded corners, holding a layout.
class CardBox : public QWidget {
  Q_OBJECT
public:
  explicit CardBox(double radius = 16, QWidget* parent = nullptr);
  void setFill(std::function<QColor(const QWidget*)> fill) { fill_ = std::move(fill); update(); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  double radius_;
  std::function<QColor(const QWidget*)> fill_;
};

}  // namespace zarn
