#pragma once
// The host's end of "zarn/ocr". Text recognition is not served yet: every method answers
// "not implemented", which App reports as recognition being unavailable.
#include <QObject>
#include <QString>

#include "engine/messenger.h"
#include "engine/method_channel.h"

namespace zarn::runner {

class OcrChannel : public QObject {
  Q_OBJECT

public:
  static inline const QString kChannelName = QStringLiteral("zarn/ocr");

  explicit OcrChannel(engine::Messenger& hostMessenger, QObject* parent = nullptr);
  ~OcrChannel() override;

private:
  engine::MethodChannel channel_;
};

}  // namespace zarn::runner
