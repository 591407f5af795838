#pragma once
// Files dragged from the system onto a view. A FileDropTarget watches one widget, accepts
// drags that carry local files, tells when a drag is over it and hands over the dropped
// paths in their order.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace zarn::platform {

// The local file paths a drag carries, in order (anything else it carries is left out).
QStringList droppedFilePaths(const QMimeData* data);

// The first path whose extension, lower-cased, is one of the given ones (without dots,
// lower case), or none.
std::optional<QString> firstWithExtension(const QStringList& paths, const QStringList& extensions);

class FileDropTarget : public QObject {
  Q_OBJECT
public:
  // Watches the widget (and turns on its drops) for as long as both live.
  explicit FileDropTarget(QWidget* widget);

  bool isDragging() const { return dragging_; }

signals:
  // True when a drag with files entered the widget, false when it left or dropped.
  void draggingChanged(bool dragging);
  // The paths dropped, in their order.
  void dropped(const QStringList& paths);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void setDragging(bool dragging);

  QWidget* widget_;
  bool dragging_ = false;
};

// A FileDropTarget on `widget` that keeps `dragging` up to date, calls `changed` each time
// it turns, and hands the dropped paths to `dropped`; it lives as long as the widget.
FileDropTarget* watchFileDrops(QWidget* widget, bool& dragging, std::function<void()> changed,
                               std::function<void(const QStringList&)> dropped);

}  // namespace zarn::platform
