#pragma once
// The organize tool at "/organize": the pages of one PDF as a grid of cards, reordered by
// dragging a card onto another, turned by quarter turns, deleted, reset, and saved as a
// new PDF. The document stays open for the thumbnails while the screen shows it; the
// saved file is built from the loaded bytes, never from that open document.
#include "features/pdf_tools/page_grid.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QScrollArea>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace zarn {

namespace platform {
class FileDropTarget;
}

class PdfFileCard;
class PrimaryButton;
class ToolActionPanel;
class ToolHeader;

class OrganizeScreen : public QWidget {
  Q_OBJECT
public:
  explicit OrganizeScreen(QWidget* parent = nullptr);
  ~OrganizeScreen() override;

  const std::optional<QString>& fileName() const { return fileName_; }
  const std::optional<QByteArray>& bytes() const { return bytes_; }
  const PdfViewDocument& document() const { return document_; }
  const QList<Slot>& pageSlots() const { return slots_; }
  bool isBusy() const { return busy_; }
  bool isDragging() const { return dragging_; }
  bool isWide() const { return wide_; }

  // Reads the page count, then opens the document for the thumbnails and shows one card per
  // page; a protected or unreadable file is named in a message and what was loaded stays.
  // The future completes once the count is read; the cards follow when the document is open.
  QFuture<void> load(const QString& name, const QByteArray& bytes);
  QFuture<void> pick();
  void dropFiles(const QStringList& paths);

  void move(int from, int to);
  void rotate(int index, int quarterTurns);
  void rotateAll();
  void remove(int index);
  void reset();
  QFuture<void> save();

  ToolHeader* header() const { return header_; }
  // The full card shown while nothing is loaded.
  PdfFileCard* emptyCard() const { return emptyCard_; }
  // The compact card of the side column (wide layout).
  PdfFileCard* sideCard() const { return sideCard_; }
  PageGrid* grid() const { return grid_; }
  ToolActionPanel* actionPanel() const { return panel_; }
  QPushButton* rotateAllButton() const { return rotateAll_; }
  QPushButton* resetButton() const { return reset_; }
  // The save button under the grid (narrow layout).
  PrimaryButton* narrowSaveButton() const { return narrowSave_; }
  QWidget* sideColumn() const { return side_; }

  static constexpr int kSideColumnWidth = 340;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void refresh();
  void relayout();
  void showMessage(const QString& text);

  std::optional<QString> fileName_;
  std::optional<QByteArray> bytes_;
  PdfViewDocument document_;
  QList<Slot> slots_;
  bool busy_ = false;
  bool dragging_ = false;

  bool wide_ = false;
  bool placed_ = false;

  QBoxLayout* outer_ = nullptr;
  QVBoxLayout* mainColumn_ = nullptr;
  ToolHeader* header_ = nullptr;
  QScrollArea* emptyArea_ = nullptr;
  PdfFileCard* emptyCard_ = nullptr;
  PageGrid* grid_ = nullptr;
  PrimaryButton* narrowSave_ = nullptr;
  QScrollArea* side_ = nullptr;
  PdfFileCard* sideCard_ = nullptr;
  ToolActionPanel* panel_ = nullptr;
  QPushButton* rotateAll_ = nullptr;
  QPushButton* reset_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

}  // namespace zarn
