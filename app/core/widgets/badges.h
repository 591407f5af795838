#pragma once
// Small labels: the PDF badge that stands for a PDF file and the "new" chip of tool tiles.
#include <QWidget>

namespace zarn {

// A brand-coloured square with corners 0.25 x size and the white label "PDF".
class PdfBadge : public QWidget {
  Q_OBJECT
public:
  explicit PdfBadge(int size, QWidget* parent = nullptr);
  QSize sizeHint() const override { return QSize(size_, size_); }
  static void paintBadge(QPainter& painter, const QRectF& box, const QColor& brand);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  int size_;
};

// A small success-coloured label on a rounded tint: corners 6, padding 6 across, 2 down.
class NewChip : public QWidget {
  Q_OBJECT
public:
  explicit NewChip(const QString& label, QWidget* parent = nullptr);
  QString label() const { return label_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QString label_;
};

}  // namespace zarn
