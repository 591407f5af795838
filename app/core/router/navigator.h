#pragma once
// A stack of pages filling one area: the top page shows, the pages under it are kept
// (hidden, with their state) until they are removed. Pages come and go with the
// transition of their kind.
#include "core/router/page_transitions.h"

#include <QPointer>
#include <functional>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>


namespace zarn {

class Navigator : public QWidget {
  Q_OBJECT
public:
  explicit Navigator(QWidget* parent = nullptr);

  // Puts a page on top (the navigator takes it over).
  void enter(QWidget* page, PageKind kind, bool animate);
  // Takes the top page away and disposes of it (after its exit transition).
  void exitTop(PageKind kind, bool animate);
  // Takes a page away at once, wherever it is, and disposes of it.
  void remove(QWidget* page);

  QWidget* top() const;
  const std::vector<QWidget*>& pages() const { return pages_; }
  bool isAnimating() const { return animation_ != nullptr; }
  // Ends a running transition, showing its end state.
  void settle();

protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

private:
  struct Moving {
    QPointer<QWidget> page;
    double x = 0;  // fraction of the width
    double y = 0;  // fraction of the height
  };
  void place(QWidget* page, double x, double y);
  void start(int durationMs, std::function<void(double)> frame, std::function<void()> done);
  void showOnlyTop();

  std::vector<QWidget*> pages_;
  QPointer<QVariantAnimation> animation_;
  std::function<void()> done_;
};

}  // namespace zarn
