#pragma once
// The image converter: a list of images (picked or dropped), ticked for the next run,
// converted to one of six formats (up to three at a time on workers) and saved together,
// or put into one PDF. Rows can be turned, flipped or cropped in place; three tiles lead
// to the single-image tools with the first ticked image.
#include "features/converter/domain/image_converter.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zarn {

namespace platform {
class FileDropTarget;
}

class PrimaryButton;

// One tile of the output grid: a format, the PDF, or a format still to come (HEIC, SVG).
struct FormatChoice {
  QString label;
  std::optional<OutputFormat> format;
  bool isPdf = false;
  bool available() const { return format.has_value() || isPdf; }
};
// The nine tiles in their order: JPG, PNG, WEBP, HEIC, TIFF, BMP, PDF, GIF, SVG.
const QList<FormatChoice>& formatChoices();
// The tile that the route's "to" names (case ignored), only when it is available.
std::optional<int> formatChoiceFor(const QString& to);
// "imagen_001" ... for position i (from 0), at least three digits.
QString numberedImageName(int index);
// The change from input to output length in whole percent (positive: smaller).
int sizeChangePercent(qint64 input, qint64 output);

class ConverterScreen : public QWidget {
  Q_OBJECT
public:
  struct Row {
    QString name;
    QByteArray bytes;
    std::optional<std::pair<int, int>> size;
    bool selected = true;
    std::optional<qint64> outputSize;
    QImage thumbnail;
  };
  struct Preset {
    int quality;
    int scale;
  };
  static constexpr Preset kPresets[] = {{100, 100}, {85, 100}, {60, 75}};

  // `to` preselects an output tile once after the first frame.
  explicit ConverterScreen(const QString& to = {}, QWidget* parent = nullptr);

  const QList<Row>& rows() const { return rows_; }
  int formatIndex() const { return format_; }
  double quality() const { return quality_; }
  int scale() const { return scale_; }
  bool keepExif() const { return keepExif_; }
  bool renames() const { return rename_; }
  bool isBusy() const { return busy_; }
  int done() const { return done_; }
  int total() const { return total_; }
  int selectedCount() const;

  QFuture<void> pick();
  void dropFiles(const QStringList& paths);
  // Adds pictures by name and bytes, in order (HEIC and HEIF are refused with a message).
  void addFiles(const QList<std::pair<QString, QByteArray>>& files);
  void setSelected(int index, bool on);
  void removeRow(int index);
  void clearAll();
  QFuture<void> applyEdit(int index, ImageEdit edit);
  void chooseFormat(int index);
  void setQuality(double quality);
  void setScale(int scale);
  void applyPreset(int index);
  void setKeepExif(bool on);
  void setRename(bool on);
  // Runs the conversion or the PDF; completes when done.
  QFuture<void> run();
  void cancel();
  // The Resize, Compress and Edit tiles.
  void openTool(const QString& route);

  // The run button's label as shown.
  QString runLabel() const;
  PrimaryButton* runButton() const { return runButton_; }

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void rebuild();
  QWidget* buildHeader(bool wide);
  QWidget* buildModeTiles();
  QWidget* buildList();
  QWidget* buildRow(int index);
  QWidget* buildSettings();
  QWidget* buildPrivacy();
  void showEditSheet(int index, bool crop);
  QFuture<void> convertAndSave(OutputFormat format);
  QFuture<void> mergeToPdf();
  void showMessage(const QString& text);
  void refreshRunButton();

  QList<Row> rows_;
  int format_ = 0;
  double quality_ = 90;
  int scale_ = 100;
  bool keepExif_ = true;
  bool rename_ = false;
  bool busy_ = false;
  bool dragging_ = false;
  int done_ = 0;
  int total_ = 0;
  bool cancelled_ = false;
  QString to_;
  bool started_ = false;
  bool wide_ = false;
  quint64 nextId_ = 1;
  QList<quint64> ids_;

  QWidget* content_ = nullptr;
  QScrollArea* mainScroll_ = nullptr;
  PrimaryButton* runButton_ = nullptr;
  QLabel* qualityValue_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

}  // namespace zarn
