#pragma once
// Files held in memory on their way to the disk, and what a save wrote.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zarn {

// One file held in memory: its name with extension (no folder part) and its content.
struct NamedBytes {
  QString name;
  QByteArray bytes;
  bool operator==(const NamedBytes&) const = default;
};

// The result of one saveFiles call.
struct SaveOutcome {
  int count = 0;                  // files written; 0 when the list was empty or cancelled
  std::optional<QString> folder;  // last component of the folder written to
  bool operator==(const SaveOutcome&) const = default;
};

// The outcome of a cancelled or empty save.
inline const SaveOutcome kNothingSaved{};

}  // namespace zarn
