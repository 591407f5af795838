#pragma once
// The host's end of "zarn/ocr": "recognize" reads the text of one encoded image with
// Tesseract, off the UI thread, and answers on the UI thread with
// {"text": lines joined by "\n", "lines": [{"t", "x", "y", "w", "h"}, ...]}.
//
// Unusable arguments and images that do not decode answer the error "bad_image" with
// "Could not read the image"; a recognizer failure answers "ocr_failed" with its
// description; missing language data and any other method answer "not implemented", which
// App reports as recognition being unavailable.
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "engine/messenger.h"
#include "engine/method_channel.h"

namespace zarn::runner {

class OcrChannel : public QObject {
  Q_OBJECT

public:
  static inline const QString kChannelName = QStringLiteral("zarn/ocr");
  static inline const QString kBadImage = QStringLiteral("bad_image");
  static inline const QString kBadImageMessage = QStringLiteral("Could not read the image");
  static inline const QString kFailed = QStringLiteral("ocr_failed");

  // tessdataFolder: where the language data lies; empty for the system's.
  explicit OcrChannel(engine::Messenger& hostMessenger, QString tessdataFolder = {},
                      QObject* parent = nullptr);
  ~OcrChannel() override;

  // The recognitions running or queued (for tests and the bench).
  QThreadPool& pool() { return pool_; }

private:
  void handle(const engine::MethodCall& call, const engine::MethodResult& result);

  engine::MethodChannel channel_;
  QString tessdata_;
  QThreadPool pool_;
};

}  // namespace zarn::runner
