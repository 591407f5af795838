#pragma once
// The frame of the single-document tool screens. A tool derives from SinglePdfToolState,
// supplies its texts, options, operation and a few checks, and calls initFrame() at the end
// of its constructor. The frame loads one PDF (handed over through toolInputProvider,
// dropped anywhere on the screen, or picked), shows the tool's options beside the run card,
// runs the tool's operation with a progress count, names the result "<base><suffix>.pdf",
// saves it and shows the saved dialog, and turns every failure into a snack bar.
//
//   class RotateScreen : public SinglePdfToolState {
//     QString titleA() const override { return l10n().rotateTitleA(); }
//     ...
//     QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& s) override {
//       return someBytes(pdf::rearrangePdf(s, edits()));
//     }
//   };
//
// Options are built once per language while a document is loaded (buildOptions) and
// brought in line with the tool's fields after every change (syncOptions); a tool keeps
// its values in its own members and calls refresh() after changing them.
#include "core/files/named_bytes.h"
#include "core/widgets/material_icons.h"
#include "features/editor/domain/compositor.h"
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QByteArray>
#include <QColor>
#include <QFuture>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace zarn {

class ToolColumns;

namespace platform {
class FileDropTarget;
}

class PdfFileCard;
class StampPreview;
class ToolActionPanel;
class ToolHeader;

// The name without its last extension ("minutes.final.pdf" gives "minutes.final"); a name
// without one (or whose only dot leads it) is kept whole.
QString toolBaseName(const QString& fileName);
// "<base name><suffix>.<extension>".
QString toolOutputName(const QString& fileName, const QString& suffix,
                       const QString& extension = QStringLiteral("pdf"));

class SinglePdfToolState : public QWidget {
  Q_OBJECT
public:
  explicit SinglePdfToolState(QWidget* parent = nullptr);
  ~SinglePdfToolState() override;

  // The frame's fields.
  const std::optional<QString>& fileName() const { return fileName_; }
  const std::optional<QByteArray>& bytes() const { return bytes_; }
  int pageCount() const { return pageCount_; }
  bool isBusy() const { return busy_; }
  bool isDragging() const { return dragging_; }
  int progressDone() const { return progressDone_; }
  int progressTotal() const { return progressTotal_; }
  bool isLoaded() const { return bytes_.has_value(); }
  // The loaded document (only while loaded).
  pdf::PdfSource source() const;

  // Reads the page count and makes the document the loaded one; a document that cannot
  // be read shows its message and keeps what was loaded before.
  QFuture<void> load(const QString& name, const QByteArray& bytes);
  // Asks for one PDF and loads it; cancelling does nothing.
  QFuture<void> pick();
  // Loads the first dropped path with the extension .pdf (any letter case).
  void dropFiles(const QStringList& paths);
  // The run button's action. Completes when the run has ended (saved, cancelled or failed).
  virtual QFuture<void> run();
  // The progress callback handed to the long operations.
  void reportProgress(int done, int total);
  pdf::ProgressCallback progressCallback();

  // The views, for the tools and for tests.
  ToolHeader* header() const { return header_; }
  PdfFileCard* fileCard() const { return fileCard_; }
  ToolActionPanel* actionPanel() const { return panel_; }
  StampPreview* stampPreview() const { return preview_; }
  QWidget* optionsView() const { return options_; }
  bool isWide() const;

  // What a tool supplies.
  virtual QString titleA() const = 0;
  virtual QString titleB() const = 0;
  virtual QString subtitle() const = 0;
  virtual QColor toolColor() const = 0;
  virtual QString actionLabel() const = 0;
  virtual MaterialIcon actionIcon() const { return icons::check; }
  // True when the options allow a run (asked only while loaded).
  virtual bool canRun() const { return true; }
  virtual QString outputSuffix() const { return QString(); }
  // The detail line while busy, once a total is known.
  virtual QString progressText(int done, int total) const;

  // The width of the action column in the wide layout.
  static constexpr int kActionColumnWidth = 360;

protected:
  // Builds the options view (only while loaded; again after a language change).
  virtual QWidget* buildOptions() = 0;
  // Brings the options view in line with the tool's fields.
  virtual void syncOptions() {}
  // The painter and paint key of the live preview, or none for a tool without one.
  struct PreviewSpec {
    pdf::Painter painter;
    QVariant key;
  };
  virtual std::optional<PreviewSpec> previewSpec() const { return std::nullopt; }
  // The new file's bytes, or none to stop quietly.
  virtual QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) = 0;
  // After every successful load.
  virtual void onLoaded() {}

  // The end of a tool's constructor: texts and the first state of the views.
  void initFrame();
  // Brings every view in line with the state.
  void refresh();
  // Shows a short message (nothing when the screen is gone or hidden).
  void showMessage(const QString& text);
  // Run helpers for tools with a run of their own: set busy (and, when asked, reset the
  // progress), and end the run, showing the failure when there is one.
  void beginRun(bool resetProgress);
  void endRun(const std::exception_ptr& failure);
  // Saves one file and shows the saved dialog with the message; completes when done.
  QFuture<void> saveAndReport(const QString& name, const QByteArray& bytes, const QString& message);
  // The same for a file already written on disk, which stays where it is (saveWrittenFile).
  QFuture<void> saveWrittenAndReport(const QString& name, const QString& writtenPath, const QString& message);

  static QFuture<std::optional<QByteArray>> someBytes(QFuture<QByteArray> bytes);

  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  QFuture<void> reportSave(QFuture<SaveOutcome> saving, const QString& message);
  void retext();
  void relayout();

  std::optional<QString> fileName_;
  std::optional<QByteArray> bytes_;
  int pageCount_ = 0;
  bool busy_ = false;
  bool dragging_ = false;
  int progressDone_ = 0;
  int progressTotal_ = 0;

  bool initialised_ = false;
  QString optionsLanguage_;
  std::unique_ptr<ToolColumns> frame_;
  QVBoxLayout* documentColumn_ = nullptr;
  QVBoxLayout* actionColumn_ = nullptr;
  QSpacerItem* documentSpacer_ = nullptr;
  QSpacerItem* actionSpacer_ = nullptr;
  ToolHeader* header_ = nullptr;
  PdfFileCard* fileCard_ = nullptr;
  StampPreview* preview_ = nullptr;
  QWidget* options_ = nullptr;
  ToolActionPanel* panel_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

}  // namespace zarn
