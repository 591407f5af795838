#pragma once
// The default-viewer card's body: asks the host whether this app opens PDF files by
// default and, when it does not, offers to make it so. It asks once when it is made and
// again after each press of its button; answers that arrive after it has gone are dropped.
#include <QWidget>

class QBoxLayout;

namespace zarn {

class FilledButton;
class TextView;

class DefaultViewerBody : public QWidget {
  Q_OBJECT
public:
  explicit DefaultViewerBody(QWidget* parent = nullptr);

  bool isDefault() const { return default_; }
  bool isBusy() const { return busy_; }
  TextView* textView() const { return text_; }
  // The button while the app is not the default, else null.
  FilledButton* makeDefaultButton() const { return button_; }
  // The check mark while the app is the default, else null.
  QWidget* checkMark() const { return mark_; }

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void arrange();
  void refresh();
  void makeDefault();
  void rebuild();

  bool default_ = false;
  bool busy_ = false;
  QBoxLayout* row_ = nullptr;
  TextView* text_ = nullptr;
  FilledButton* button_ = nullptr;
  QWidget* mark_ = nullptr;
};

}  // namespace zarn
