#pragma once
// App's client of the host's text recognition ("zarn/ocr"): one encoded image per call,
// answered with the recognized lines and their boxes.
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace zarn::engine {
class MessageMap;
class Messenger;
}  // namespace zarn::engine

namespace zarn {

struct OcrLine {
  QString text;
  // Left, top, right and bottom as fractions of the image, origin at the top left.
  QRectF box;
  friend bool operator==(const OcrLine&, const OcrLine&) = default;
};

struct OcrPage {
  QString text;
  QList<OcrLine> lines;  // top of the image first
  // True when the text is blank.
  bool isEmpty() const { return text.trimmed().isEmpty(); }
  friend bool operator==(const OcrPage&, const OcrPage&) = default;
};

// No recognizer answers the channel.
class OcrUnavailable : public std::runtime_error {
public:
  OcrUnavailable() : std::runtime_error("OcrUnavailable") {}
  QString toString() const { return QStringLiteral("OcrUnavailable"); }
};

// The recognizer could not read the image or failed on it.
class OcrFailure : public std::runtime_error {
public:
  explicit OcrFailure(QString message)
      : std::runtime_error(message.toStdString()), message_(std::move(message)) {}
  const QString& message() const { return message_; }
  QString toString() const { return QStringLiteral("OcrFailure(") + message_ + u')'; }

private:
  QString message_;
};

class OcrService {
public:
  static inline const QString kChannel = QStringLiteral("zarn/ocr");

  // The messenger the channel is opened on (App's end of the engine); set once at start.
  static void attach(engine::Messenger* messenger);

  // Recognizes an encoded image. languages: tags in order of preference, or none for the
  // recognizer's own choice (the key is then left out). Fails with OcrUnavailable when
  // nothing serves the channel and OcrFailure when the host answers with an error.
  static QFuture<OcrPage> recognize(const QByteArray& bytes,
                                    const std::optional<QStringList>& languages);

  // The page of a "recognize" answer; entries of "lines" that are not complete lines are
  // passed over, and a missing "text" is the kept lines' texts joined with "\n".
  static OcrPage parse(const engine::MessageMap& map);

private:
  OcrService() = delete;
};

}  // namespace zarn
