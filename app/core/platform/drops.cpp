/*
 * Turns Qt's drag events on one widget into two signals, one for a drag entering or ending and one
 * for the dropped paths. The target is an event filter, so the widget needs no subclass. An
 * accepted enter sets the dragging state, which later moves rely on, and a leave or drop clears
 * it.
 */
#include "core/platform/drops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zarn::platform {

QStringList droppedFilePaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.append(url.toLocalFile());
  }
  return paths;
}

std::optional<QString> firstWithExtension(const QStringList& paths, const QStringList& extensions) {
  for (const QString& p : paths) {
    const QString name = QFileInfo(p).fileName();
    // Only the last dot counts: "a.tar.GZ" is compared as "gz", and ".png" as "png". A name
    // without a dot never matches.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) continue;
    if (extensions.contains(name.mid(dot + 1).toLower())) return p;
  }
  return std::nullopt;
}

// Making the widget the QObject parent ties the target's lifetime to it.
FileDropTarget::FileDropTarget(QWidget* widget) : QObject(widget), widget_(widget) {
  widget_->setAcceptDrops(true);
  widget_->installEventFilter(this);
}

FileDropTarget* watchFileDrops(QWidget* widget, bool& dragging, std::function<void()> changed,
                               std::function<void(const QStringList&)> dropped) {
  auto* target = new FileDropTarget(widget);
  QObject::connect(target, &FileDropTarget::draggingChanged, target,
                   [&dragging, changed = std::move(changed)](bool on) {
                     // Writes through the caller's reference, so that variable must outlive the
                     // widget.
                     dragging = on;
                     if (changed) changed();
                   });
  QObject::connect(target, &FileDropTarget::dropped, target, std::move(dropped));
  return target;
}

void FileDropTarget::setDragging(bool dragging) {
  // Signals only on a real change, so a repeated enter or leave stays silent.
  if (dragging_ == dragging) return;
  dragging_ = dragging;
  emit draggingChanged(dragging);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return false;
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* e = static_cast<QDragEnterEvent*>(event);
      // Returning false lets the widget handle a drag without local files itself.
      if (droppedFilePaths(e->mimeData()).isEmpty()) return false;
      e->acceptProposedAction();
      setDragging(true);
      return true;
    }
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      // True only after an accepted enter, which saves reading the paths again on each move.
      if (!dragging_) return false;
      e->acceptProposedAction();
      return true;
    }
    case QEvent::DragLeave:
      setDragging(false);
      return false;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      const QStringList paths = droppedFilePaths(e->mimeData());
      // A drop arrives instead of a leave, so the state is cleared here, before dropped is emitted
      // and even when no path is usable.
      setDragging(false);
      if (paths.isEmpty()) return false;
      e->acceptProposedAction();
      emit dropped(paths);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zarn::platform
