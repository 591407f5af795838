#pragma once
// The merge tool at "/merge": a list of PDFs, reordered by dragging the rows' handles,
// joined into one document named after the first row.
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include <functional>

class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace zarn {

class ToolColumns;

namespace platform {
class FileDropTarget;
struct PickedFile;
}  // namespace platform

class ToolActionPanel;
class ToolHeader;
class UploadPrompt;

// One PDF of the merge list.
struct MergeItem {
  QString name;
  QByteArray bytes;
  int pageCount = 0;
};

// Moves the element at `from` so that it stands at `to`, counted after it was taken out.
template <class T>
void moveListItem(QList<T>& list, int from, int to) {
  if (from < 0 || from >= list.size()) return;
  T item = list.takeAt(from);
  list.insert(qBound(0, to, int(list.size())), std::move(item));
}

// Where a row dragged from `from` lands when dropped at height `y`, given the vertical
// centres of the rows in order: the number of other rows whose centre is above `y`.
int mergeDropIndex(const QList<int>& rowCentres, int from, int y);

// The list of rows (or the upload prompt when empty); it keeps no state of its own.
class MergeList : public QWidget {
  Q_OBJECT
public:
  explicit MergeList(QWidget* parent = nullptr);

  struct Options {
    QList<MergeItem> items;
    bool busy = false;
    bool dragging = false;
    std::function<void()> onPick;
    std::function<void(int)> onRemove;
    std::function<void(int, int)> onReorder;
  };
  void setOptions(Options options);
  const Options& options() const { return options_; }
  // The rows' widgets, in order (empty while the prompt shows).
  QList<QWidget*> rows() const { return rows_; }
  UploadPrompt* prompt() const { return prompt_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dragMoveEvent(QDragMoveEvent*) override;
  void dropEvent(QDropEvent*) override;

private:
  void rebuild();

  Options options_;
  QVBoxLayout* layout_ = nullptr;
  UploadPrompt* prompt_ = nullptr;
  QList<QWidget*> rows_;
};

class MergeScreen : public QWidget {
  Q_OBJECT
public:
  explicit MergeScreen(QWidget* parent = nullptr);
  ~MergeScreen() override;

  const QList<MergeItem>& items() const { return items_; }
  int totalPages() const;
  bool isBusy() const { return busy_; }
  bool isDragging() const { return dragging_; }

  // Adds each readable PDF, in order; an unreadable or protected one is named in a message.
  QFuture<void> add(const QList<platform::PickedFile>& files);
  QFuture<void> pick();
  void dropFiles(const QStringList& paths);
  void reorder(int from, int to);
  void remove(int index);
  QFuture<void> merge();

  ToolHeader* header() const { return header_; }
  QPushButton* addButton() const { return add_; }
  MergeList* list() const { return list_; }
  ToolActionPanel* actionPanel() const { return panel_; }
  bool isWide() const;

  static constexpr int kActionColumnWidth = 340;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void refresh();
  void relayout();
  void showMessage(const QString& text);

  QList<MergeItem> items_;
  bool busy_ = false;
  bool dragging_ = false;

  std::unique_ptr<ToolColumns> frame_;
  QVBoxLayout* mainColumn_ = nullptr;
  ToolHeader* header_ = nullptr;
  QPushButton* add_ = nullptr;
  MergeList* list_ = nullptr;
  ToolActionPanel* panel_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

}  // namespace zarn
