#pragma once
// The host's end of "zarn/incoming": files handed to the program, menu commands, the
// default PDF viewer, fitting the window to a page, and the question before closing.
#include <QFuture>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "engine/messenger.h"
#include "engine/method_channel.h"

namespace zarn::runner {

// The page size of a "fitWindow" call: a map with "w" and "h", numbers that are finite
// and greater than 0. Nothing for anything else.
std::optional<QSizeF> fitWindowPageSize(const engine::MessageValue& arguments);

class IncomingChannel : public QObject {
  Q_OBJECT

public:
  static inline const QString kChannelName = QStringLiteral("zarn/incoming");

  // What the channel's questions are answered with; an empty member answers false.
  struct Services {
    std::function<QFuture<bool>()> isDefault;
    std::function<QFuture<bool>()> setDefault;
    std::function<bool(QSizeF page)> fitWindow;
  };

  // Serves the channel on the host's end of the messenger for as long as this object lives.
  explicit IncomingChannel(engine::Messenger& hostMessenger, Services services = {},
                           QObject* parent = nullptr);
  ~IncomingChannel() override;

  // A copy of a file opened with the program. Once App listens (it has asked "initial")
  // it is sent as "file"; until then it waits: the first one waiting is the answer to
  // "initial" and the others follow as "file", in the order they came.
  void deliver(const QString& path);
  QStringList waitingFiles() const { return waiting_; }
  bool appListens() const { return appListens_; }

  // Sends a menu command to App without waiting.
  void sendMenuCommand(const QString& command) const;

  // Asks App whether the window may close (App may ask the user about unsaved work). Only
  // an answer of false keeps it open: before App listens, or when App cannot answer, there
  // is nothing of App's to lose.
  QFuture<bool> askMayClose() const;

private:
  void handle(const engine::MethodCall& call, const engine::MethodResult& result);
  void answerLater(QFuture<bool> answer, const engine::MethodResult& result);

  engine::MethodChannel channel_;
  Services services_;
  QStringList waiting_;
  bool appListens_ = false;
};

}  // namespace zarn::runner
