#pragma once
// The host's end of "zarn/incoming": hands App the file the program was started with.
#include <QObject>
#include <QString>

#include <optional>

#include "engine/messenger.h"
#include "engine/method_channel.h"

namespace zarn::runner {

class IncomingChannel : public QObject {
  Q_OBJECT

public:
  static inline const QString kChannelName = QStringLiteral("zarn/incoming");

  // Serves the channel on the host's end of the messenger for as long as this object lives.
  explicit IncomingChannel(engine::Messenger& hostMessenger, QObject* parent = nullptr);
  ~IncomingChannel() override;

  // The path "initial" answers with, once; a later file replaces an earlier one.
  void setInitialFile(const QString& path) { initial_ = path; }
  bool hasInitialFile() const { return initial_.has_value(); }

private:
  void handle(const engine::MethodCall& call, const engine::MethodResult& result);

  engine::MethodChannel channel_;
  std::optional<QString> initial_;
};

}  // namespace zarn::runner
