#pragma once
// Text recognition with Tesseract: lines of text with their boxes as fractions of the
// image, top to bottom. One engine per thread and language set (Tesseract's engine may
// not be shared between threads); each is made on first use on its thread.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace zarn::runner {

struct RecognizedLine {
  QString text;
  // Left, top, width and height as fractions of the image, origin at the top left.
  double x = 0, y = 0, w = 0, h = 0;
};

struct Recognition {
  QString text;  // the lines' texts joined with "\n"
  QList<RecognizedLine> lines;
};

// The language data for a language is not installed.
class RecognitionUnavailable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The recognizer failed on an image it was given.
class RecognitionFailed : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Tesseract's language codes for language tags in order of preference ("es-ES" is "spa",
// "en-US" "eng"; other languages are passed over). No tags, or none it knows, mean English
// and Spanish.
QStringList tesseractLanguages(const std::optional<QStringList>& tags);

// The folder with the language data: $TESSDATA_PREFIX when set, else the first of the
// system's usual places that exists.
QString defaultTessdataFolder();

// Recognizes the image's text on the calling thread. Throws RecognitionUnavailable when
// the folder lacks a language's data and RecognitionFailed when recognition fails.
Recognition recognizeText(const QImage& image, const QStringList& languages,
                          const QString& tessdataFolder);

// Orders lines from the top of the image downwards; lines whose tops are level keep their
// order.
void sortTopToBottom(QList<RecognizedLine>& lines);

}  // namespace zarn::runner
