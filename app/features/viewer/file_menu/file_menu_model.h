#pragma once
// What the viewer's file menu is given: the callbacks its entries run and the facts its
// properties pane shows.
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zarn {

struct RecentFile;

struct FileMenuActions {
  std::function<void()> open;
  std::function<void(const QString& path)> openRecent;
  std::function<void()> newDocument;
  std::function<void()> saveAs;
  std::function<void()> print;
  std::function<void()> exportDocument;  // "export"
  std::function<void(QWidget* anchor)> share;
  std::function<void()> revert;
  std::function<void()> rename;  // absent for a document without a path
  std::function<void()> move;    // absent for a document without a path
  std::function<void()> remove;  // "delete"; absent for a document without a path
  std::function<void()> close;
  std::function<void()> closeAll;
  std::function<void()> preferences;
  std::function<void()> exit;
};

struct DocumentInfo {
  QString name;
  std::optional<QString> path;
  std::optional<qint64> size;
  std::optional<QDateTime> modified;
  int pages = 0;
  std::optional<QString> pageSize;
};

}  // namespace zarn
