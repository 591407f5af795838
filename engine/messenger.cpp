/*
 * Carries byte messages between two linked ends and brings back one reply for each. A message goes
 * from send() to dispatch(), which picks a target object and queues a call to it, and then to
 * deliver(), which looks the handler up again on that object's thread and runs it. The ReplyState
 * is passed along in shared pointers, so an early return simply drops it and its destructor gives
 * the empty answer. Each end keeps its handlers and a weak peer link in a MessengerState under its
 * own mutex. No path here holds two ends' mutexes at once, and handlers run with none held.
 */
#include "engine/messenger.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QtDebug>

#include <atomic>
#include <exception>

namespace zarn::engine {

namespace detail {

struct Registration {
  // Tells this registration from a later one on the same channel, so that the end of an old
  // context does not remove the handler that replaced it.
  quint64 id = 0;
  MessageHandler handler;
  QPointer<QObject> context;
  // Stays unset for a registration without a context; disconnecting it is then a harmless no-op.
  QMetaObject::Connection contextGone;
};

struct MessengerState {
  mutable QMutex mutex;
  QHash<QString, std::shared_ptr<Registration>> handlers;
  std::weak_ptr<MessengerState> peer;
  QObject* owner = nullptr;  // the end itself; cleared when it is destroyed
  quint64 nextId = 1;
};

}  // namespace detail

namespace {

using detail::MessengerState;
using detail::Registration;

// The sender's side of one message: delivers the first answer, and an empty answer when
// every holder of the reply has let go without answering.
class ReplyState {
public:
  ReplyState(MessageReply onReply, QObject* context)
      : onReply_(std::move(onReply)), context_(context) {}
  // Sends a null byte array. If an answer was already given, deliver() returns without a warning
  // because the array is null.
  ~ReplyState() { deliver({}); }
  ReplyState(const ReplyState&) = delete;
  ReplyState& operator=(const ReplyState&) = delete;

  void deliver(const QByteArray& reply) {
    // The exchange lets exactly one caller through, even when answers come from several threads at
    // once. It also means onReply_ is moved out at most once.
    if (done_.exchange(true)) {
      if (!reply.isNull()) qWarning("zarn engine: a message was answered twice");
      return;
    }
    QObject* context = context_.data();
    if (!context || !onReply_) return;
    // The context is the receiver of the queued call, so Qt drops the call if the context is
    // destroyed before it runs.
    QMetaObject::invokeMethod(
        context, [onReply = std::move(onReply_), reply]() {
          // An exception must not escape into the Qt event loop, which called this function.
          try {
            onReply(reply);
          } catch (const std::exception& e) {
            qWarning("zarn engine: a reply handler threw: %s", e.what());
          } catch (...) {
            qWarning("zarn engine: a reply handler threw");
          }
        },
        Qt::QueuedConnection);
  }

private:
  MessageReply onReply_;
  QPointer<QObject> context_;
  std::atomic<bool> done_{false};
};

void dispatch(const std::weak_ptr<MessengerState>& receiverWeak, const QString& channel,
              const QByteArray& message, const std::shared_ptr<ReplyState>& reply);

// Runs on the thread of the object the message was queued to. The handler installed now is
// the one that gets the message; when it lives on another thread the message moves there.
void deliver(const std::weak_ptr<MessengerState>& receiverWeak, const QString& channel,
             const QByteArray& message, const std::shared_ptr<ReplyState>& reply) {
  std::shared_ptr<MessengerState> receiver = receiverWeak.lock();
  if (!receiver) return;
  std::shared_ptr<Registration> reg;
  QObject* owner = nullptr;
  {
    // The shared pointer is copied under the lock and used after it. The handler can therefore
    // replace itself or send messages without deadlocking, and its registration lives until the
    // call ends.
    QMutexLocker lock(&receiver->mutex);
    reg = receiver->handlers.value(channel);
    owner = receiver->owner;
  }
  if (!reg || !reg->handler) return;  // the reply state answers empty once let go
  QObject* context = reg->context ? reg->context.data() : owner;
  if (!context) return;
  // The handler may have been replaced while the message was queued. If it was queued for a
  // context on thread A and the new context lives on thread B, this sends it on to B instead of
  // running the handler on A.
  if (context->thread() != QThread::currentThread()) {
    dispatch(receiverWeak, channel, message, reply);
    return;
  }
  // The answer function shares the reply state, so a handler may keep it and answer later.
  MessageReply answer = [reply](const QByteArray& bytes) { reply->deliver(bytes); };
  try {
    reg->handler(message, std::move(answer));
  } catch (const std::exception& e) {
    qWarning("zarn engine: the handler of %s threw: %s", qPrintable(channel), e.what());
  } catch (...) {
    qWarning("zarn engine: the handler of %s threw", qPrintable(channel));
  }
}

// Queues a message to the receiving end's current handler.
void dispatch(const std::weak_ptr<MessengerState>& receiverWeak, const QString& channel,
              const QByteArray& message, const std::shared_ptr<ReplyState>& reply) {
  std::shared_ptr<MessengerState> receiver = receiverWeak.lock();
  if (!receiver) return;
  QObject* target = nullptr;
  {
    QMutexLocker lock(&receiver->mutex);
    const std::shared_ptr<Registration> reg = receiver->handlers.value(channel);
    // Without a handler the message still goes to the owner, so one installed before the queued
    // call runs will get it.
    target = reg && reg->context ? reg->context.data() : receiver->owner;
  }
  if (!target) return;
  QMetaObject::invokeMethod(
      target, [receiverWeak, channel, message, reply]() {
        deliver(receiverWeak, channel, message, reply);
      },
      Qt::QueuedConnection);
}

}  // namespace

Messenger::Messenger(QObject* parent)
    : QObject(parent), state_(std::make_shared<MessengerState>()) {
  state_->owner = this;
}

Messenger::~Messenger() {
  QHash<QString, std::shared_ptr<Registration>> handlers;
  {
    QMutexLocker lock(&state_->mutex);
    state_->owner = nullptr;
    // Swapped into a local so that the handlers, and whatever they captured, are destroyed after
    // the mutex is released.
    handlers.swap(state_->handlers);
  }
  for (const auto& reg : handlers) QObject::disconnect(reg->contextGone);
  std::shared_ptr<MessengerState> peer;
  {
    QMutexLocker lock(&state_->mutex);
    peer = state_->peer.lock();
    state_->peer.reset();
  }
  if (peer) {
    QMutexLocker lock(&peer->mutex);
    peer->peer.reset();
  }
}

void Messenger::link(Messenger& a, Messenger& b) {
  if (&a == &b) return;
  // Both ends leave their old peers first. If a was linked to c, then link(a, b) leaves c without
  // a peer rather than pointing at a.
  for (Messenger* end : {&a, &b}) {
    std::shared_ptr<MessengerState> old;
    {
      QMutexLocker lock(&end->state_->mutex);
      old = end->state_->peer.lock();
      end->state_->peer.reset();
    }
    if (old) {
      QMutexLocker lock(&old->mutex);
      old->peer.reset();
    }
  }
  {
    QMutexLocker lock(&a.state_->mutex);
    a.state_->peer = b.state_;
  }
  QMutexLocker lock(&b.state_->mutex);
  b.state_->peer = a.state_;
}

void Messenger::send(const QString& channel, const QByteArray& message,
                           MessageReply onReply, QObject* replyContext) const {
  auto reply = std::make_shared<ReplyState>(
      std::move(onReply), replyContext ? replyContext : const_cast<Messenger*>(this));
  std::weak_ptr<MessengerState> peer;
  {
    QMutexLocker lock(&state_->mutex);
    peer = state_->peer;
  }
  // Without a peer, the reply state answers empty as it goes out of scope here.
  dispatch(peer, channel, message, reply);
}

void Messenger::setMessageHandler(const QString& channel, MessageHandler handler,
                                        QObject* context) {
  std::shared_ptr<Registration> old;
  std::shared_ptr<Registration> reg;
  {
    QMutexLocker lock(&state_->mutex);
    // The old registration is moved to a local declared outside the lock, so its handler is not
    // destroyed while the mutex is held.
    old = state_->handlers.take(channel);
    if (handler) {
      reg = std::make_shared<Registration>();
      reg->id = state_->nextId++;
      reg->handler = std::move(handler);
      reg->context = context;
      state_->handlers.insert(channel, reg);
    }
  }
  if (old) QObject::disconnect(old->contextGone);
  if (reg && context) {
    // A weak pointer, because the connection can outlast this messenger and must not keep its
    // state alive.
    const std::weak_ptr<MessengerState> weak = state_;
    const quint64 id = reg->id;
    reg->contextGone = QObject::connect(context, &QObject::destroyed, [weak, channel, id]() {
      if (auto state = weak.lock()) {
        QMutexLocker lock(&state->mutex);
        auto it = state->handlers.find(channel);
        // If id 1 was replaced by id 2 on this channel, the end of the first context finds id 2
        // here and leaves it alone.
        if (it != state->handlers.end() && (*it)->id == id) state->handlers.erase(it);
      }
    });
  }
}

bool Messenger::hasMessageHandler(const QString& channel) const {
  QMutexLocker lock(&state_->mutex);
  return state_->handlers.contains(channel);
}

}  // namespace zarn::engine
