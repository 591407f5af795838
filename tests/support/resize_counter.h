#pragma once
// Counts the resizes of a widget: a layout that feeds back on itself keeps making them.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace zarn::test {

class ResizeCounter : public QObject {
public:
  explicit ResizeCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) ++count;
    return false;
  }
};

}  // namespace zarn::test
