#pragma once
// The argument of "/viewer": a document's name and its path or its bytes.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zarn {

struct ViewerArgs {
  QString name;
  std::optional<QString> path;
  std::optional<QByteArray> bytes;

  bool operator==(const ViewerArgs&) const = default;
};

// A document's identity: its path, or "mem:" + name + ":" + byte length without one.
// Documents are the same document exactly when their keys are equal.
inline QString viewerKey(const ViewerArgs& args) {
  if (args.path) return *args.path;
  return QStringLiteral("mem:") + args.name + QLatin1Char(':') +
         QString::number(args.bytes ? args.bytes->size() : 0);
}

}  // namespace zarn
