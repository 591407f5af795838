#pragma once
// Drags and drops of local files sent to a widget the way the system sends them, for
// tests of drop targets.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zarn::platform {

inline QMimeData* fileDragData(const QStringList& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& p : paths) urls.append(QUrl::fromLocalFile(p));
  data->setUrls(urls);
  return data;
}

// A drag with the files enters the widget's centre; true when the widget accepted it.
inline bool simulateDragEnter(QWidget* widget, const QStringList& paths) {
  QMimeData* data = fileDragData(paths);
  QDragEnterEvent enter(widget->rect().center(), Qt::CopyAction, data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  const bool accepted = enter.isAccepted();
  delete data;
  return accepted;
}

inline void simulateDragLeave(QWidget* widget) {
  QDragLeaveEvent leave;
  QApplication::sendEvent(widget, &leave);
}

// A drag with the files enters the widget and is dropped on it.
inline void simulateFileDrop(QWidget* widget, const QStringList& paths) {
  simulateDragEnter(widget, paths);
  QMimeData* data = fileDragData(paths);
  QDropEvent drop(QPointF(widget->rect().center()), Qt::CopyAction, data, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  delete data;
}

}  // namespace zarn::platform
