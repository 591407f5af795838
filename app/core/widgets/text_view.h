#pragma once
// A text drawn in the app font and a palette colour: one line or wrapped, with an optional
// limit of lines after which it is cut with an ellipsis. It follows theme changes by
// itself and scales with the text scale in force.
#include <QWidget>

#include <functional>

namespace zarn {

struct ZarnColors;

class TextView : public QWidget {
  Q_OBJECT
public:
  using ColourFn = std::function<QColor(const ZarnColors&)>;

  TextView(const QString& text, double pixelSize, int weight, ColourFn colour,
           QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  void setColour(ColourFn colour);
  // The colour drawn under the current palette.
  QColor currentColour() const;
  // 0 = no limit. With a limit of 1 the text stays on one line.
  void setMaxLines(int lines);
  int maxLines() const { return maxLines_; }
  void setWordWrap(bool wrap);
  void setAlignment(Qt::Alignment alignment);
  // Line height as a factor of the font size (0 = the font's own).
  void setLineHeight(double factor);
  void setLetterSpacing(double pixels);
  void setPixelSize(double pixelSize, int weight);

  QFont font() const;
  // The lines drawn at a width, after wrapping and cutting.
  QStringList linesForWidth(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return wrap_; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  double lineAdvance() const;
  void relayout();

  QString text_;
  double pixelSize_;
  int weight_;
  ColourFn colour_;
  int maxLines_ = 0;
  bool wrap_ = false;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  double lineHeight_ = 0;
  double letterSpacing_ = 0;
};

}  // namespace zarn
