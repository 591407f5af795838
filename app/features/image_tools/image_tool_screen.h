#pragma once
// One screen for the eight single-image tools: load a picture, set the mode's options
// while a live preview follows them (120 ms after the last change), choose the format and
// quality, save one new picture named "<base>_<mode>.<ext>".
#include "features/image_tools/image_ops.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>

#include <optional>

class QBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace zarn {

class ToolColumns;

namespace platform {
class FileDropTarget;
}

class ToolActionPanel;
class ToolHeader;
class UploadPrompt;
class ImagePictureBox;
class ToolTextField;

// The single-image tools, in this order.
enum class ImageToolMode { compress, resize, crop, rotate, watermark, meme, pixelate, edit };
// "compress", "resize", ... "edit": the word the saved file's name takes.
QString name(ImageToolMode mode);
// The mode of a name; nothing for any other text.
std::optional<ImageToolMode> parseImageToolMode(const QString& name);

// "<name without its extension, or imagen>_<mode>.<extension>".
QString imageToolOutputName(const QString& fileName, ImageToolMode mode, const QString& extension);

class ImageToolScreen : public QWidget {
  Q_OBJECT
public:
  struct Options {
    ExportFormat format = ExportFormat::jpg;
    double quality = 85;
    // resize
    bool byPercentage = true;
    double percentage = 50;
    int widthPx = 1080;
    // crop
    QString ratio = QStringLiteral("free");
    Margins margins;
    // rotate
    int quarterTurns = 0;
    bool flipH = false;
    bool flipV = false;
    double angle = 0;
    // watermark
    double wmSize = 0.06;
    double wmOpacity = 0.5;
    WatermarkPos wmPosition = WatermarkPos::bottomRight;
    bool wmTiled = false;
    QColor wmColor = Qt::white;
    // pixelate
    QList<QRectF> zones;
    double block = 0.02;
    // edit
    double brightness = 0;
    double contrast = 1;
    double saturation = 1;
    double blur = 0;
    PhotoFilter filter = PhotoFilter::none;
  };

  explicit ImageToolScreen(ImageToolMode mode, QWidget* parent = nullptr);
  ~ImageToolScreen() override;

  ImageToolMode mode() const { return mode_; }
  const Options& options() const { return options_; }
  bool isBusy() const { return busy_; }
  bool isLoaded() const { return full_.has_value(); }
  const std::optional<QString>& fileName() const { return fileName_; }
  const std::optional<QImage>& fullImage() const { return full_; }
  const std::optional<QImage>& previewSource() const { return previewSource_; }
  const std::optional<QImage>& processedPreview() const { return processed_; }
  std::optional<qint64> resultSize() const { return resultSize_; }
  int generation() const { return generation_; }

  QFuture<void> load(const QString& name, const QByteArray& bytes);
  QFuture<void> pick();
  void dropFiles(const QStringList& paths);
  // Applies an update of the options, then schedules the preview.
  void change(const std::function<void(Options&)>& update);
  // Adds a zone given in the picture box's own pixels (pixelate mode).
  void addZoneFromBox(QPointF from, QPointF to, QSizeF box);
  QFuture<void> save();

  // The texts of the watermark and meme fields.
  QString watermarkText() const;
  QString topText() const;
  QString bottomText() const;
  void setWatermarkText(const QString& text);
  void setMemeTexts(const QString& top, const QString& bottom);

  // Views, for tests.
  ToolHeader* header() const { return header_; }
  ToolActionPanel* actionPanel() const { return panel_; }
  UploadPrompt* uploadPrompt() const { return prompt_; }
  ImagePictureBox* pictureBox() const { return box_; }
  QWidget* optionsColumn() const { return optionsHolder_; }

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void relayout();
  void retext();
  void rebuildOptions();
  void refresh();
  void recompute();
  void computePreview();
  QFuture<QImage> apply(const QImage& image) const;
  void showMessage(const QString& text);

  ImageToolMode mode_;
  Options options_;
  std::optional<QString> fileName_;
  qint64 inputSize_ = 0;
  std::optional<QImage> full_;
  std::optional<QImage> previewSource_;
  std::optional<QImage> processed_;
  std::optional<qint64> resultSize_;
  bool busy_ = false;
  bool dragging_ = false;
  int generation_ = 0;
  QString watermarkText_ = QStringLiteral("Zarn");
  QString topText_;
  QString bottomText_;

  QTimer* debounce_ = nullptr;
  std::unique_ptr<ToolColumns> frame_;
  QVBoxLayout* main_ = nullptr;
  QVBoxLayout* side_ = nullptr;
  ToolHeader* header_ = nullptr;
  QWidget* spinnerBox_ = nullptr;
  UploadPrompt* prompt_ = nullptr;
  QWidget* pictureHolder_ = nullptr;
  ImagePictureBox* box_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QWidget* changeButton_ = nullptr;
  QWidget* optionsHolder_ = nullptr;
  QVBoxLayout* optionsColumn_ = nullptr;
  ToolActionPanel* panel_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

// The picture frame: the shown image at its own aspect ratio (at most 560 high); in the
// pixelate mode it shows the zones and takes drags that mark new ones.
class ImagePictureBox : public QWidget {
  Q_OBJECT
public:
  explicit ImagePictureBox(ImageToolScreen* screen, QWidget* parent = nullptr);
  void setImage(const QImage& image);
  QRect pictureRect() const;
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

private:
  ImageToolScreen* screen_;
  QImage image_;
  std::optional<QPointF> dragStart_;
  std::optional<QPointF> dragEnd_;
};

}  // namespace zarn
