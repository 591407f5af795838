/*
 * Answers recognition calls by handing the image bytes to a thread pool and turning the outcome
 * into a reply. handle checks the arguments on the calling thread and queues recognizeBytes, which
 * works from copies and touches no member. Its variant comes back through a continuation, where it
 * becomes success, an error or "not implemented". Standard exceptions become values inside the
 * worker, so the continuation has just three cases to tell apart.
 */
#include "Runner/ocr_channel.h"

#include <QImage>
#include <QtConcurrent>

#include <optional>
#include <variant>

#include "Runner/text_recognizer.h"

namespace zarn::runner {

namespace {

struct Unavailable {};
struct Failed {
  QString code;
  QString message;
};
using Outcome = std::variant<Recognition, Unavailable, Failed>;

// The arguments' map when it is one whose keys are all strings.
const engine::MessageMap* stringKeyedMap(const engine::MessageValue& arguments) {
  const engine::MessageMap* map = arguments.getIf<engine::MessageMap>();
  if (!map) return nullptr;
  for (const auto& [key, value] : *map) {
    if (!key.is<QString>()) return nullptr;
  }
  return map;
}

// A missing value, a non-list and a mixed list give nullopt, an empty list an empty one;
// tesseractLanguages falls back to its default pair for both.
std::optional<QStringList> languageTags(const engine::MessageMap& map) {
  const engine::MessageValue* value = map.find(engine::MessageValue("languages"));
  const engine::MessageList* list = value ? value->getIf<engine::MessageList>() : nullptr;
  if (!list) return std::nullopt;
  QStringList tags;
  for (const engine::MessageValue& entry : *list) {
    const std::optional<QString> tag = entry.string();
    if (!tag) return std::nullopt;  // a list with anything but strings counts as none
    tags << *tag;
  }
  return tags;
}

Outcome recognizeBytes(const QByteArray& bytes, const QStringList& languages,
                       const QString& folder) {
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) return Failed{OcrChannel::kBadImage, OcrChannel::kBadImageMessage};
  try {
    return recognizeText(image, languages, folder);
  } catch (const RecognitionUnavailable&) {
    // Kept apart from other failures because it is answered differently. Handlers are tried in
    // order, so this one stays ahead of the general one.
    return Unavailable{};
  } catch (const std::exception& e) {
    return Failed{OcrChannel::kFailed, QString::fromUtf8(e.what())};
  }
}

engine::MessageValue answerOf(const Recognition& recognition) {
  engine::MessageList lines;
  lines.reserve(std::size_t(recognition.lines.size()));
  for (const RecognizedLine& line : recognition.lines) {
    lines.emplace_back(engine::MessageMap{{"t", line.text}, {"x", line.x}, {"y", line.y},
                                          {"w", line.w}, {"h", line.h}});
  }
  return engine::MessageMap{{"text", recognition.text}, {"lines", std::move(lines)}};
}

}  // namespace

OcrChannel::OcrChannel(engine::Messenger& hostMessenger, QString tessdataFolder, QObject* parent)
    : QObject(parent),
      channel_(kChannelName, hostMessenger),
      tessdata_(tessdataFolder.isEmpty() ? defaultTessdataFolder() : std::move(tessdataFolder)) {
  // Engines stay loaded on their threads between pages of a run.
  pool_.setExpiryTimeout(60000);
  channel_.setMethodCallHandler(
      [this](const engine::MethodCall& call, const engine::MethodResult& result) {
        handle(call, result);
      },
      this);
}

OcrChannel::~OcrChannel() {
  // Detached first, so that no new call can queue work while the pool drains.
  channel_.setMethodCallHandler(nullptr);
  pool_.waitForDone();
}

void OcrChannel::handle(const engine::MethodCall& call, const engine::MethodResult& result) {
  if (call.method != QLatin1String("recognize")) return result.notImplemented();
  const engine::MessageMap* map = stringKeyedMap(call.arguments);
  const engine::MessageValue* bytes = map ? map->find(engine::MessageValue("bytes")) : nullptr;
  if (!bytes || !bytes->is<QByteArray>()) return result.error(kBadImage, kBadImageMessage);
  const QStringList languages = tesseractLanguages(languageTags(*map));
  // run copies its arguments, so the bytes do not depend on call staying alive. Naming this as the
  // context brings the continuation to the object's thread and drops it once the object is gone.
  QtConcurrent::run(&pool_, recognizeBytes, *bytes->getIf<QByteArray>(), languages, tessdata_)
      .then(this, [result](const Outcome& outcome) {
        if (const auto* recognition = std::get_if<Recognition>(&outcome))
          return result.success(answerOf(*recognition));
        if (const auto* failed = std::get_if<Failed>(&outcome))
          return result.error(failed->code, failed->message);
        result.notImplemented();
      });
}

}  // namespace zarn::runner
