#pragma once
// Named channels of raw messages between the host and App, in one process.
//
// A messenger is one end of a link: what one end sends reaches the handler that the other
// end registered for the channel. Delivery is always queued through the Qt event loop on
// the thread of the handler's context object, so a handler never runs inside send(); the
// reply is queued the same way to the sender's context. A message to a channel without a
// handler, or one whose handler drops the reply without answering, gets an empty reply.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace zarn::engine {

// Receives the reply; an empty reply means nobody answered.
using MessageReply = std::function<void(const QByteArray& reply)>;
// Handles one message; answers by calling reply once, now or later, from any thread.
using MessageHandler = std::function<void(const QByteArray& message, MessageReply reply)>;

namespace detail {
struct MessengerState;
}

class Messenger : public QObject {
  Q_OBJECT

public:
  explicit Messenger(QObject* parent = nullptr);
  ~Messenger() override;

  // Joins two ends; each was unlinked before or is unlinked from its old peer.
  static void link(Messenger& a, Messenger& b);

  // Sends to the other end's handler for channel. onReply runs later on replyContext's
  // thread (this messenger when none is given) and not at all when that object is gone.
  void send(const QString& channel, const QByteArray& message, MessageReply onReply = {},
            QObject* replyContext = nullptr) const;

  // Installs the handler for messages arriving on channel, replacing any earlier one; an
  // empty handler removes it. The handler runs on context's thread (this messenger when
  // none is given) and is removed when context is destroyed.
  void setMessageHandler(const QString& channel, MessageHandler handler,
                         QObject* context = nullptr);
  bool hasMessageHandler(const QString& channel) const;

private:
  std::shared_ptr<detail::MessengerState> state_;
};

}  // namespace zarn::engine
