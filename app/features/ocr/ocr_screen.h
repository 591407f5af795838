#pragma once
// The text-recognition screen at "/ocr": one PDF or picture in, its pages recognized one
// after the other by the host's recognizer, the text shown, copied, saved as a .txt file
// or as a searchable PDF (each page's picture with its lines as invisible text).
#include "features/ocr/ocr_service.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QTextEdit;
class QVBoxLayout;

namespace zarn {

namespace platform {
class FileDropTarget;
}

class ChoiceWrap;
class OcrProgressCard;
class OptionCard;
class PdfFileCard;
class TextView;
class ToolActionPanel;
class ToolHeader;

// The language of the text: the recognizer's own choice, Spanish or English.
enum class OcrLanguage { automatic, es, en };

// The language tags sent for a choice, or none (the key is then left out).
std::optional<QStringList> ocrLanguageTags(OcrLanguage language);

// One recognized page of a run.
struct OcrPageResult {
  QByteArray image;    // the JPEG that was recognized
  double width = 0;    // the page's size in points in the searchable PDF
  double height = 0;
  OcrPage page;
};

// The texts of the pages with text, trimmed, one empty line between two pages.
QString ocrFullText(const QList<OcrPageResult>& results);

// A picture as the JPEG (quality 92) recognized for it, turned upright by its EXIF
// orientation, with its page size at 0.75 points per pixel; none when it does not decode.
struct OcrPicture {
  QByteArray jpeg;
  double width = 0;
  double height = 0;
};
std::optional<OcrPicture> ocrPicture(const QByteArray& bytes);

class OcrScreen : public QWidget {
  Q_OBJECT
public:
  explicit OcrScreen(QWidget* parent = nullptr);
  ~OcrScreen() override;

  static inline const QStringList kExtensions{"pdf", "png", "jpg", "jpeg", "webp", "bmp"};
  static constexpr double kRenderScale = 2.8;
  static constexpr int kSideWidth = 340;

  // The state, for tests.
  const std::optional<QString>& fileName() const { return fileName_; }
  bool isPdf() const { return isPdf_; }
  int pageCount() const { return pageCount_; }
  OcrLanguage language() const { return language_; }
  const QList<OcrPageResult>& results() const { return results_; }
  bool isBusy() const { return busy_; }
  int pagesDone() const { return pagesDone_; }
  QString fullText() const { return ocrFullText(results_); }

  // What the user does.
  QFuture<void> load(const QString& name, const QByteArray& bytes);
  void pick();
  void dropFiles(const QStringList& paths);
  void setLanguage(OcrLanguage language);
  QFuture<void> run();
  void cancel() { cancelRequested_ = true; }
  void copyText();
  QFuture<void> saveText();
  QFuture<void> saveSearchable();

  // The views, for tests and screenshots.
  ToolHeader* header() const { return header_; }
  PdfFileCard* fileCard() const { return fileCard_; }
  ToolActionPanel* actionPanel() const { return panel_; }
  OcrProgressCard* progressCard() const { return progress_; }
  OptionCard* languageCard() const { return languageCard_; }
  ChoiceWrap* languageChips() const { return chips_; }
  OptionCard* resultCard() const { return resultCard_; }
  QTextEdit* resultText() const { return resultText_; }
  TextView* noTextView() const { return noText_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  QAbstractButton* copyButton() const { return copy_; }
  QAbstractButton* saveTextButton() const { return saveTxt_; }
  QAbstractButton* saveSearchableButton() const { return saveSearchable_; }
  bool isWide() const { return wide_; }

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void retext();
  void refresh();
  void relayout();
  void fitResultHeight();
  void showMessage(const QString& text);
  struct Run;
  // Starts the run's next PDF pages while fewer than the cores are in flight, or ends the
  // run once every page is in (or a cancel has let the pages in flight finish).
  void nextPage(std::shared_ptr<Run> run);
  void recognizePage(std::shared_ptr<Run> run, int index);
  void recognizePicture(std::shared_ptr<Run> run);
  void finishRun(std::shared_ptr<Run> run, std::exception_ptr failure);

  std::optional<QString> fileName_;
  std::optional<QByteArray> bytes_;
  bool isPdf_ = true;
  int pageCount_ = 0;
  OcrLanguage language_ = OcrLanguage::automatic;
  QList<OcrPageResult> results_;
  bool busy_ = false;
  bool cancelRequested_ = false;
  bool dragging_ = false;
  int pagesDone_ = 0;
  int runPageCount_ = 0;
  std::optional<QByteArray> currentImage_;
  bool tookHandOver_ = false;
  bool wide_ = false;

  QBoxLayout* columns_ = nullptr;
  QWidget* side_ = nullptr;
  ToolHeader* header_ = nullptr;
  PdfFileCard* fileCard_ = nullptr;
  OcrProgressCard* progress_ = nullptr;
  OptionCard* languageCard_ = nullptr;
  ChoiceWrap* chips_ = nullptr;
  TextView* deviceNote_ = nullptr;
  OptionCard* resultCard_ = nullptr;
  QTextEdit* resultText_ = nullptr;
  TextView* noText_ = nullptr;
  ToolActionPanel* panel_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
  QAbstractButton* copy_ = nullptr;
  QAbstractButton* saveTxt_ = nullptr;
  QAbstractButton* saveSearchable_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

// The card shown while a PDF's page is recognized: the page's picture as a 72 × 96
// thumbnail, "Page N" and a bar of the pages done.
class OcrProgressCard : public QWidget {
  Q_OBJECT
public:
  explicit OcrProgressCard(QWidget* parent = nullptr);
  // The picture stays until a new one decodes.
  void setImage(const QByteArray& jpeg);
  void setProgress(int done, int count);
  QString title() const { return title_; }
  // The bar's value, 0..1, or none while the count is unknown.
  std::optional<double> value() const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QPixmap thumbnail_;
  QString title_;
  int done_ = 0;
  int count_ = 0;
};

}  // namespace zarn
