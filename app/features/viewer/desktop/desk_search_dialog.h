#pragma once
// The desktop search dialog: a raised card at the top of the window, over a 38 % black
// scrim, with the search field bound to the viewer's query, the match counter, a clear
// cross, previous and next match, and "Close".
#include "core/widgets/modal_overlay.h"

class QLineEdit;

namespace zarn {

class DeskIconButton;
class DeskTextButton;
class TextView;
class ViewerScreen;

class DeskSearchDialog : public ModalOverlay {
  Q_OBJECT
public:
  explicit DeskSearchDialog(ViewerScreen& screen);
  // Brings the counter and buttons in line with the query and the searcher.
  void sync();

  QLineEdit* field() const { return field_; }
  TextView* counter() const { return counter_; }
  DeskIconButton* clearButton() const { return clear_; }
  DeskIconButton* previousButton() const { return previous_; }
  DeskIconButton* nextButton() const { return next_; }
  DeskTextButton* closeButton() const { return close_; }

  static constexpr int kMaxWidth = 720;
  static constexpr int kTop = 72;

protected:
  QRect panelGeometry(const QRect& area) const override;
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;

private:
  ViewerScreen& screen_;
  QLineEdit* field_;
  TextView* counter_;
  DeskIconButton* clear_;
  DeskIconButton* previous_;
  DeskIconButton* next_;
  DeskTextButton* close_;
  double opacity_ = 1;
};

}  // namespace zarn
