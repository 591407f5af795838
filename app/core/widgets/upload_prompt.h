#pragma once
// The box where the user picks or drops a file. The screen around it takes the drops and
// sets the highlighted flag while a file is dragged over it.
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace zarn {

class FilledButton;
class TextView;

class UploadPrompt : public QWidget {
  Q_OBJECT
public:
  struct Options {
    QString title;
    std::optional<QString> subtitle;     // default "or drag and drop it here"
    std::optional<QString> buttonLabel;  // default "Choose file"
    std::optional<QColor> accent;        // default the brand colour
    std::function<void()> onTap;
    bool highlighted = false;
    bool disabled = false;
  };

  explicit UploadPrompt(Options options, QWidget* parent = nullptr);

  void setHighlighted(bool on);
  bool isHighlighted() const { return options_.highlighted; }
  void setDisabled(bool on);
  bool isPromptDisabled() const { return options_.disabled; }
  // The fill painted behind the content (transparent unless highlighted).
  QColor currentFill() const;

  FilledButton* button() const { return button_; }
  TextView* titleView() const { return title_; }
  TextView* subtitleView() const { return subtitle_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void retext();
  void runTap();
  QColor accent() const;
  int windowMinHeight() const;

  Options options_;
  TextView* title_;
  TextView* subtitle_;
  FilledButton* button_;
  QWidget* watchedWindow_ = nullptr;
};

}  // namespace zarn
