#pragma once
// A row of segments across its whole width, exactly one selected: the selected segment is
// filled with the brand colour and white text, the others with the muted fill and the
// primary-text colour; labels are 13 with 6 of space at their sides, no outline, no check
// mark. The text scale inside is capped. Clicks, and the arrow keys while it has focus,
// choose a segment.
#include <QStringList>
#include <QWidget>

namespace zarn {

class SegmentedControl : public QWidget {
  Q_OBJECT
public:
  explicit SegmentedControl(QStringList labels, int selected = 0, QWidget* parent = nullptr);

  QStringList labels() const { return labels_; }
  void setLabels(const QStringList& labels);
  int selected() const { return selected_; }
  // Changes what is shown as selected without telling anyone.
  void setSelected(int index);
  // Where segment i is drawn.
  QRect segmentRect(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  // The user chose a segment (also the one already selected).
  void chosen(int index);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

private:
  int segmentAt(const QPoint& pos) const;
  void choose(int index);

  QStringList labels_;
  int selected_;
  int pressed_ = -1;
  bool keyboardFocus_ = false;
};

}  // namespace zarn
