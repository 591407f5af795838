#pragma once
// One entry of the recent-files list and the list's stored form: a JSON array kept under
// the preferences key "recent_files_v1".
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zarn {

inline const QString kRecentFilesKey = QStringLiteral("recent_files_v1");

// The list never holds more entries than this after a recording.
inline constexpr int kMaxRecentFiles = 50;

struct RecentFile {
  QString path;        // the entry's identity, compared exactly
  QString name;        // as the recorder gave it
  qint64 size = 0;     // bytes when it was opened
  QDateTime openedAt;  // local time of the last opening
  bool favorite = false;

  bool operator==(const RecentFile&) const = default;

  QJsonObject toJson() const;
  // The entry stored in a JSON value, or none when the value is not a well-formed entry.
  static std::optional<RecentFile> tryFromJson(const QJsonValue& value);
};

// The list as the stored text (a compact JSON array in list order).
QString encodeRecentFiles(const QList<RecentFile>& files);

// The list read back from the stored text: nothing, text that is not JSON or JSON that is
// not an array give the empty list; elements that are not well-formed entries are dropped.
QList<RecentFile> decodeRecentFiles(const std::optional<QString>& stored);

}  // namespace zarn
