/*
 * Turns recent-file entries into compact JSON text and back. Writing goes through toJson() for
 * each entry; reading parses the whole text first and then passes each element to tryFromJson(),
 * which checks types and ranges before it fills an entry. A bad element costs only itself, while a
 * bad document gives an empty list.
 */
#include "features/recents/recent_file.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace zarn {
namespace {

// The range of date-time values: 10^8 days either side of 1970.
constexpr qint64 kMaxEpochMs = 100'000'000LL * 24 * 60 * 60 * 1000;

// A JSON number without a fraction, as a 64-bit integer.
std::optional<qint64> integerOf(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
  // The minimum value doubles as the "does not fit" answer, so it is itself refused. 1.5 already
  // failed the floor test; 1e300 is whole but fails here.
  const qint64 i = v.toInteger(std::numeric_limits<qint64>::min());
  if (i == std::numeric_limits<qint64>::min() || static_cast<double>(i) != d) return std::nullopt;
  return i;
}

}  // namespace

QJsonObject RecentFile::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("path"), path);
  o.insert(QStringLiteral("name"), name);
  o.insert(QStringLiteral("size"), size);
  o.insert(QStringLiteral("openedAt"), openedAt.toMSecsSinceEpoch());
  o.insert(QStringLiteral("favorite"), favorite);
  return o;
}

std::optional<RecentFile> RecentFile::tryFromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const QJsonValue path = o.value(QStringLiteral("path"));
  const QJsonValue name = o.value(QStringLiteral("name"));
  if (!path.isString() || !name.isString()) return std::nullopt;
  const std::optional<qint64> size = integerOf(o.value(QStringLiteral("size")));
  const std::optional<qint64> openedAt = integerOf(o.value(QStringLiteral("openedAt")));
  if (!size || !openedAt) return std::nullopt;
  // Checked before the conversion, so an out-of-range number never reaches QDateTime.
  if (*openedAt > kMaxEpochMs || *openedAt < -kMaxEpochMs) return std::nullopt;
  RecentFile file;
  file.path = path.toString();
  file.name = name.toString();
  file.size = *size;
  file.openedAt = QDateTime::fromMSecsSinceEpoch(*openedAt);
  if (!file.openedAt.isValid()) return std::nullopt;
  // Only a JSON true counts: a missing or non-boolean mark reads as false and does not reject the
  // entry, unlike the fields above.
  file.favorite = o.value(QStringLiteral("favorite")) == QJsonValue(true);
  return file;
}

QString encodeRecentFiles(const QList<RecentFile>& files) {
  QJsonArray array;
  for (const RecentFile& f : files) array.append(f.toJson());
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<RecentFile> decodeRecentFiles(const std::optional<QString>& stored) {
  if (!stored) return {};
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return {};
  QList<RecentFile> files;
  for (const QJsonValue& v : doc.array()) {
    if (std::optional<RecentFile> f = RecentFile::tryFromJson(v)) files.append(*f);
  }
  return files;
}

}  // namespace zarn
