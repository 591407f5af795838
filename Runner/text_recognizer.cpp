/*
 * Reads the text lines of an image with Tesseract and returns them from top to bottom with
 * relative boxes. recognizeText turns the image grey, runs it through an engine that engineFor
 * loads on first use and keeps for the calling thread, and joins the sorted lines into the full
 * text. Missing or unloadable language data throws RecognitionUnavailable; an empty image or a
 * failed run throws RecognitionFailed.
 */
#include "Runner/text_recognizer.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

// Tesseract parallelises inside one page with OpenMP; on a busy machine a fixed team of
// spinning threads slows every page down. With dynamic teams the runtime sizes each team
// by the load. The setting belongs to the calling thread.
extern "C" void omp_set_dynamic(int dynamic);

namespace zarn::runner {

namespace {

struct EngineKey {
  QString folder;
  QString languages;
  bool operator<(const EngineKey& o) const {
    return std::tie(folder, languages) < std::tie(o.folder, o.languages);
  }
};

struct EngineDeleter {
  void operator()(tesseract::TessBaseAPI* api) const {
    api->End();
    delete api;
  }
};
using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

// This thread's engines; they end with the thread.
std::map<EngineKey, Engine>& threadEngines() {
  // With one map per thread, no engine is shared between threads and no lock is needed.
  thread_local std::map<EngineKey, Engine> engines;
  return engines;
}

tesseract::TessBaseAPI& engineFor(const QStringList& languages, const QString& folder) {
  for (const QString& language : languages) {
    if (!QFileInfo(folder + u'/' + language + QStringLiteral(".traineddata")).isFile())
      throw RecognitionUnavailable("no language data for " + language.toStdString());
  }
  // The order of the languages counts: "eng+spa" and "spa+eng" are two engines, each loaded for
  // itself.
  const EngineKey key{folder, languages.join(u'+')};
  auto& engines = threadEngines();
  auto found = engines.find(key);
  if (found != engines.end()) return *found->second;
  // Cached only after Init succeeds: on failure the throw frees this engine, and a later call
  // tries again.
  Engine api(new tesseract::TessBaseAPI());
  const QByteArray path = QFile::encodeName(folder);
  const QByteArray codes = key.languages.toUtf8();
  if (api->Init(path.constData(), codes.constData(), tesseract::OEM_DEFAULT) != 0)
    throw RecognitionUnavailable("the language data could not be loaded");
  // Diagnostics would go to the terminal; nothing is logged.
  api->SetVariable("debug_file", "/dev/null");
  return *engines.emplace(key, std::move(api)).first->second;
}

// 8-bit grey on white, which is what Tesseract reads best.
QImage greyOnWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_Grayscale8);
  // A white sheet under the image: a fully transparent pixel comes out as 255, whatever colour it
  // carries.
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  painter.end();
  return flat.convertToFormat(QImage::Format_Grayscale8);
}

QString trimmedLine(const char* utf8) {
  QString text = QString::fromUtf8(utf8);
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  while (!text.isEmpty() && text.front().isSpace()) text.remove(0, 1);
  return text;
}

}  // namespace

// The tags "es-MX", "en_US", "fr", "es" give spa, eng: regions are cut off, other languages
// skipped, duplicates dropped and the order kept. The result is never empty, since no usable tag
// means both languages.
QStringList tesseractLanguages(const std::optional<QStringList>& tags) {
  QStringList codes;
  if (tags) {
    for (const QString& tag : *tags) {
      const QString primary = tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
      QString code;
      if (primary == QLatin1String("en")) code = QStringLiteral("eng");
      else if (primary == QLatin1String("es")) code = QStringLiteral("spa");
      if (!code.isEmpty() && !codes.contains(code)) codes << code;
    }
  }
  if (codes.isEmpty()) codes = {QStringLiteral("eng"), QStringLiteral("spa")};
  return codes;
}

QString defaultTessdataFolder() {
  const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
  if (!prefix.isEmpty()) return QDir::cleanPath(prefix);
  for (const char* folder : {"/usr/share/tesseract-ocr/5/tessdata",
                             "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"}) {
    if (QFileInfo(QString::fromLatin1(folder)).isDir()) return QString::fromLatin1(folder);
  }
  // Returned even though no folder was found: engineFor then misses the language file and throws
  // RecognitionUnavailable.
  return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

void sortTopToBottom(QList<RecognizedLine>& lines) {
  // Stable, so lines with equal y keep the order Tesseract gave them.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const RecognizedLine& a, const RecognizedLine& b) { return a.y < b.y; });
}

Recognition recognizeText(const QImage& image, const QStringList& languages,
                          const QString& tessdataFolder) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    throw RecognitionFailed("the image is empty");
  thread_local const bool dynamicTeams = (omp_set_dynamic(1), true);
  (void)dynamicTeams;
  tesseract::TessBaseAPI& api = engineFor(languages, tessdataFolder);
  const QImage grey = greyOnWhite(image);
  // The row length must be bytesPerLine, not the width: QImage pads rows to 4 bytes, so 101 grey
  // pixels take 104.
  api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
  // The density the image declares, when it is a plausible scan's.
  const int dpi = qRound(image.dotsPerMeterX() * 0.0254);
  // 11811 dots per metre make 300 dpi, which is used; 2835 make 72, which falls back to 200. The
  // density is read from image because greyOnWhite's flattened copy does not carry it.
  api.SetSourceResolution(dpi >= 100 && dpi <= 1200 ? dpi : 200);
  if (api.Recognize(nullptr) != 0) {
    api.Clear();
    throw RecognitionFailed("Tesseract could not recognize the image");
  }
  Recognition result;
  const double width = grey.width();
  const double height = grey.height();
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (it) {
    do {
      // In a do-while loop, continue goes to the condition, so a skipped line still advances the
      // iterator.
      if (it->Empty(tesseract::RIL_TEXTLINE)) continue;
      std::unique_ptr<char[]> raw(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
      const QString text = raw ? trimmedLine(raw.get()) : QString();
      int left = 0, top = 0, right = 0, bottom = 0;
      if (text.isEmpty() || !it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
        continue;
      // Boxes are fractions of the image size: left 200 on a width of 800 gives 0.25. width and
      // height are doubles so that nothing is rounded to 0.
      result.lines.append({text, left / width, top / height, (right - left) / width,
                           (bottom - top) / height});
    } while (it->Next(tesseract::RIL_TEXTLINE));
  }
  // Frees this page's results but keeps the language data loaded for the next; the iterator must
  // not be used after it.
  api.Clear();
  sortTopToBottom(result.lines);
  QStringList texts;
  for (const RecognizedLine& line : result.lines) texts << line.text;
  result.text = texts.join(u'\n');
  return result;
}

}  // namespace zarn::runner
