/*
 * Sends one encoded image to the host over a method channel and turns the loosely typed answer
 * into an OcrPage. attach() stores the messenger that recognize() opens its channel on. Before
 * that, or once the messenger has been destroyed, recognize() returns an already failed future and
 * sends nothing.
 */
#include "features/ocr/ocr_service.h"

#include "engine/engine_errors.h"
#include "engine/message_value.h"
#include "engine/messenger.h"
#include "engine/method_channel.h"

#include <QPointer>

namespace zarn {
namespace {

QPointer<engine::Messenger>& messenger() {
  static QPointer<engine::Messenger> m;
  return m;
}

// Accepts a double or an integer, so a whole coordinate sent as integer 1 reads as 1.0. A missing
// key or another type gives none, which makes parse() drop the line.
std::optional<double> number(const engine::MessageMap& map, const char* key) {
  const engine::MessageValue* v = map.find(engine::MessageValue(key));
  if (!v) return std::nullopt;
  if (const double* d = v->getIf<double>()) return *d;
  if (const std::optional<std::int64_t> i = v->integer()) return double(*i);
  return std::nullopt;
}

}  // namespace

void OcrService::attach(engine::Messenger* m) { messenger() = m; }

OcrPage OcrService::parse(const engine::MessageMap& map) {
  OcrPage page;
  const engine::MessageValue* lines = map.find(engine::MessageValue("lines"));
  if (const engine::MessageList* list = lines ? lines->getIf<engine::MessageList>() : nullptr) {
    for (const engine::MessageValue& entry : *list) {
      const engine::MessageMap* line = entry.getIf<engine::MessageMap>();
      if (!line) continue;
      const engine::MessageValue* t = line->find(engine::MessageValue("t"));
      const std::optional<QString> text = t ? t->string() : std::nullopt;
      const auto x = number(*line, "x"), y = number(*line, "y"), w = number(*line, "w"),
                 h = number(*line, "h");
      if (!text || !x || !y || !w || !h) continue;
      // The host sends a width and height, the box is built from two corners: x 0.1, y 0.2, w 0.5,
      // h 0.05 runs to (0.6, 0.25).
      page.lines.append(OcrLine{*text, QRectF(QPointF(*x, *y), QPointF(*x + *w, *y + *h))});
    }
  }
  const engine::MessageValue* text = map.find(engine::MessageValue("text"));
  // The test is for presence, not content: an empty "text" is kept and not replaced by the joined
  // lines.
  if (const std::optional<QString> whole = text ? text->string() : std::nullopt) {
    page.text = *whole;
  } else {
    QStringList texts;
    for (const OcrLine& line : page.lines) texts << line.text;
    page.text = texts.join(u'\n');
  }
  return page;
}

QFuture<OcrPage> OcrService::recognize(const QByteArray& bytes,
                                       const std::optional<QStringList>& languages) {
  if (!messenger()) return QtFuture::makeExceptionalFuture<OcrPage>(std::make_exception_ptr(OcrUnavailable()));
  engine::MessageMap arguments{{"bytes", bytes}};
  if (languages) {
    engine::MessageList tags;
    for (const QString& tag : *languages) tags.emplace_back(tag);
    arguments.set("languages", std::move(tags));
  }
  const engine::MethodChannel channel(kChannel, *messenger());
  // An OcrUnavailable thrown by the first handler passes the second one untouched, as it is no
  // MethodCallError.
  return channel.invokeMethod(QStringLiteral("recognize"), arguments)
      .then([](const engine::MessageValue& answer) {
        const engine::MessageMap* map = answer.getIf<engine::MessageMap>();
        // An answer that is not a map counts as a page without text, not as a failure.
        return map ? parse(*map) : OcrPage{};
      })
      .onFailed([](const engine::MethodNotImplementedError&) -> OcrPage { throw OcrUnavailable(); })
      .onFailed([](const engine::MethodCallError& error) -> OcrPage {
        throw OcrFailure(error.errorMessage().value_or(error.code()));
      });
}

}  // namespace zarn
