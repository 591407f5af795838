#pragma once
// The frame pieces every tool screen with a state of its own shares: the scrolling page with
// its main column and action column, and taking the document handed over to the tool.

#include "core/files/named_bytes.h"

#include <QByteArray>
#include <QColor>
#include <QFuture>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

namespace zarn {

class PdfFileCard;
class ToolActionPanel;
class ToolHeader;

namespace platform {
class FileDropTarget;
}

// A scrolling page in `screen` (whose layout it becomes) with a main column and an action
// column. Wide, the action column stands at the right, aligned at the top, at a fixed width;
// narrow, it follows the main column's views, before `narrowAnchor` when one is set.
class ToolColumns {
public:
  struct Options {
    int actionWidth = 340;
    QMargins margins{24, 20, 24, 32};
    int spacing = 24;
    int mainSpacing = 16;
    int actionSpacing = 12;
  };
  ToolColumns(QWidget* screen, Options options);

  QScrollArea* scrollArea() const { return scroll_; }
  QWidget* page() const { return page_; }
  QBoxLayout* columns() const { return columns_; }
  QVBoxLayout* mainColumn() const { return main_; }
  QWidget* actionHolder() const { return actionHolder_; }
  QVBoxLayout* actionColumn() const { return action_; }
  void setNarrowAnchor(QSpacerItem* anchor) { anchor_ = anchor; }

  // Places the action column for the screen's width; true when the arrangement changed.
  bool relayout();
  bool isWide() const { return wide_; }

private:
  QWidget* screen_;
  Options options_;
  QScrollArea* scroll_ = nullptr;
  QWidget* page_ = nullptr;
  QBoxLayout* columns_ = nullptr;
  QVBoxLayout* main_ = nullptr;
  QWidget* actionHolder_ = nullptr;
  QVBoxLayout* action_ = nullptr;
  QSpacerItem* anchor_ = nullptr;
  bool wide_ = false;
  bool placed_ = false;
};

// Once per screen, after its first frame, hands the document given to the tool (if any) to
// `load`. Call it from the screen's showEvent.
void takeToolInputOnce(QWidget* screen, std::function<void(const NamedBytes&)> load);

// Counts the pages of a document given to a tool screen (picked, dropped or handed over).
// On success `loaded` gets the count on the screen's thread; a failure (also one thrown by
// `loaded`) shows its sentence on the screen, which keeps what it had loaded before.
// Nothing is called once the screen is gone.
QFuture<void> countPagesThenLoad(QWidget* screen, const QString& name, const QByteArray& bytes,
                                 std::function<void(int pageCount)> loaded);

// A one-document tool screen with a state of its own: header, file card, a card of options
// while a document is loaded, and the action panel beside (wide) or under (narrow) them.
class OwnToolScreen : public QWidget {
  Q_OBJECT
public:
  explicit OwnToolScreen(QWidget* parent = nullptr);
  ~OwnToolScreen() override;

  const std::optional<QString>& fileName() const { return fileName_; }
  const std::optional<QByteArray>& bytes() const { return bytes_; }
  bool isBusy() const { return busy_; }
  bool isLoaded() const { return bytes_.has_value(); }

  QFuture<void> pick();
  void dropFiles(const QStringList& paths);
  virtual QFuture<void> load(const QString& name, const QByteArray& bytes) = 0;

  ToolHeader* header() const { return header_; }
  PdfFileCard* fileCard() const { return fileCard_; }
  ToolActionPanel* actionPanel() const { return panel_; }

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  virtual void refresh() = 0;
  // A run that ends in one file to save: sets busy, waits for `work` (which may throw),
  // offers its file to the save dialog (none: nothing to save, the work has said why) and,
  // once written, shows the saved dialog with `savedMessage`. Busy is cleared on every
  // path; a failure goes to `onFailure` first (true: handled) and otherwise shows its
  // sentence.
  QFuture<void> runToSave(const std::function<QFuture<std::optional<NamedBytes>>()>& work,
                          const QString& savedMessage,
                          std::function<bool(std::exception_ptr)> onFailure = {});
  // The same for a run that ends in any number of files: one goes through the save dialog,
  // several into a chosen folder (none: nothing to save); the saved dialog's message is made
  // from the count of files written.
  QFuture<void> runToSaveFiles(const std::function<QFuture<QList<NamedBytes>>()>& work,
                               std::function<QString(int written)> savedMessage,
                               std::function<bool(std::exception_ptr)> onFailure = {});
  // The file card's accent (the brand colour until set).
  void setAccent(const QColor& accent) { accent_ = accent; }
  void refreshCard(const std::optional<QString>& detail);
  void showMessage(const QString& text);
  // Replaces the options card (none removes it).
  void setOptions(QWidget* options);
  QWidget* options() const { return options_; }
  ToolColumns& frameColumns() { return *columns_; }

  std::optional<QString> fileName_;
  std::optional<QByteArray> bytes_;
  bool busy_ = false;
  bool dragging_ = false;

private:
  std::unique_ptr<ToolColumns> columns_;
  QColor accent_;
  ToolHeader* header_ = nullptr;
  PdfFileCard* fileCard_ = nullptr;
  QWidget* options_ = nullptr;
  ToolActionPanel* panel_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

}  // namespace zarn
