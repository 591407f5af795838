/*
 * Packs method calls and their answers into byte arrays and unpacks them, leaving the values
 * themselves to MessageCodec. Encoders append the parts to one array through a WriteBuffer, and
 * decoders read them back in the same order, so a change to one side must be made to the other.
 * Decoders throw CodecError for a wrong type or for bytes left over at the end.
 */
#include "engine/method_codec.h"

#include "engine/engine_errors.h"
#include "engine/message_buffers.h"
#include "engine/message_codec.h"

namespace zarn::engine {

MethodResponse MethodResponse::success(MessageValue value) {
  MethodResponse r;
  r.kind = Kind::success;
  r.value = std::move(value);
  return r;
}

MethodResponse MethodResponse::error(QString code, std::optional<QString> message,
                                     MessageValue details) {
  MethodResponse r;
  r.kind = Kind::error;
  r.errorCode = std::move(code);
  r.errorMessage = std::move(message);
  r.errorDetails = std::move(details);
  return r;
}

MethodResponse MethodResponse::notImplemented() {
  // A default response already has the kind notImplemented.
  return {};
}

const MethodCodec& MethodCodec::instance() {
  // Initialised once, even when several threads ask first at the same time. The codec has no
  // fields, so sharing it needs no lock.
  static const MethodCodec codec;
  return codec;
}

QByteArray MethodCodec::encodeMethodCall(const MethodCall& call) const {
  const auto& values = MessageCodec::instance();
  QByteArray bytes;
  WriteBuffer out(bytes);
  values.writeValue(out, call.method);
  values.writeValue(out, call.arguments);
  return bytes;
}

MethodCall MethodCodec::decodeMethodCall(const QByteArray& message) const {
  const auto& values = MessageCodec::instance();
  ReadBuffer in(message);
  MessageValue name = values.readValue(in);
  // Checked before getIf() is dereferenced below. The arguments may be any value, so they get no
  // such check.
  if (!name.is<QString>()) throw CodecError(QStringLiteral("Method name is not a string"));
  MessageValue arguments = values.readValue(in);
  if (!in.atEnd()) throw CodecError(QStringLiteral("Unexpected bytes after the method call"));
  return {*name.getIf<QString>(), std::move(arguments)};
}

QByteArray MethodCodec::encodeSuccessEnvelope(const MessageValue& result) const {
  QByteArray bytes;
  WriteBuffer out(bytes);
  out.putByte(0);
  MessageCodec::instance().writeValue(out, result);
  return bytes;
}

QByteArray MethodCodec::encodeErrorEnvelope(const QString& code,
                                                    const std::optional<QString>& message,
                                                    const MessageValue& details) const {
  const auto& values = MessageCodec::instance();
  QByteArray bytes;
  WriteBuffer out(bytes);
  out.putByte(1);
  values.writeValue(out, code);
  // An absent message is written as null so that the details stay the third value. With only the
  // code "x" given, the envelope is byte 1, "x", null, null.
  values.writeValue(out, message ? MessageValue(*message) : MessageValue());
  values.writeValue(out, details);
  return bytes;
}

MethodResponse MethodCodec::decodeEnvelope(const QByteArray& reply) const {
  // Must come before getByte(), since an empty reply has no flag byte to read.
  if (reply.isEmpty()) return MethodResponse::notImplemented();
  const auto& values = MessageCodec::instance();
  ReadBuffer in(reply);
  const std::uint8_t flag = in.getByte();
  MethodResponse response;
  if (flag == 0) {
    response = MethodResponse::success(values.readValue(in));
  } else if (flag == 1) {
    // The three values are read in the order they were written, before their types are checked.
    MessageValue code = values.readValue(in);
    MessageValue message = values.readValue(in);
    MessageValue details = values.readValue(in);
    if (!code.is<QString>()) throw CodecError(QStringLiteral("Error code is not a string"));
    // Null is accepted because the encoder writes it for an absent message.
    if (!message.isNull() && !message.is<QString>()) {
      throw CodecError(QStringLiteral("Error message is not a string"));
    }
    response = MethodResponse::error(*code.getIf<QString>(), message.string(),
                                     std::move(details));
  } else {
    throw CodecError(QStringLiteral("Invalid envelope"));
  }
  // A valid value followed by more bytes is refused, whichever kind of envelope it was.
  if (!in.atEnd()) throw CodecError(QStringLiteral("Unexpected bytes after the envelope"));
  return response;
}

}  // namespace zarn::engine
