#include "core/platform/preferences_json.h"

#include "core/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPromise>
#include <QStandardPaths>
#include <QtConcurrent>

#include <sys/stat.h>

#include <memory>

namespace zarn::platform {
namespace {

const QString kFileName = QStringLiteral("preferences.json");

// Far more than any set of preferences takes; a bigger file is not ours.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// The file's object, or an empty one when the file is missing, unreadable, malformed,
// too big, or anything but a regular file (a fifo would block the start for ever, a link
// to a device would never end).
QJsonObject readValues(const QString& path) {
  const std::optional<QByteArray> bytes = files::readRegularFile(path, kMaxFileBytes);
  if (!bytes) return {};
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
  return doc.object();
}

// Creates the folder (owner-only) when it is missing.
bool ensureFolder(const QString& folder, QString* problem) {
  QDir dir(folder);
  if (dir.exists()) return true;
  if (!QDir().mkpath(folder)) {
    *problem = QStringLiteral("cannot create the folder %1").arg(folder);
    return false;
  }
  ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
  return true;
}

void writeValues(const QString& folder, const QString& path, const QJsonObject& values) {
  QString problem;
  if (!ensureFolder(folder, &problem)) throw PreferencesError(problem);
  // Owner-only; the old file stays whole unless every byte of the new one is on disk.
  const QByteArray bytes = QJsonDocument(values).toJson(QJsonDocument::Indented);
  if (const std::optional<QString> why = files::replaceFile(path, bytes, 0600)) {
    throw PreferencesError(*why);
  }
}

}  // namespace

JsonFilePreferencesStore::JsonFilePreferencesStore(const QString& folder)
    : folder_(folder.isEmpty() ? defaultFolder() : folder) {
  writer_.setMaxThreadCount(1);  // one writer keeps the writes in call order
  writer_.setExpiryTimeout(-1);
}

JsonFilePreferencesStore::~JsonFilePreferencesStore() { writer_.waitForDone(); }

QString JsonFilePreferencesStore::defaultFolder() {
  const QString fromEnv = qEnvironmentVariable("ZARN_CONFIG_DIR");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString JsonFilePreferencesStore::filePath() const { return QDir(folder_).filePath(kFileName); }

QFuture<void> JsonFilePreferencesStore::load() {
  if (loadStarted_) return loaded_;
  loadStarted_ = true;
  const QString path = filePath();
  loaded_ = QtConcurrent::run(&writer_, [path] { return readValues(path); })
                .then(&context_, [this](const QJsonObject& values) { replaceValues(values); });
  return loaded_;
}

void JsonFilePreferencesStore::waitForWrites() { writer_.waitForDone(); }

QFuture<void> JsonFilePreferencesStore::writeThrough(const QJsonObject& snapshot) {
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> future = promise->future();
  promise->start();
  const QString folder = folder_;
  const QString path = filePath();
  writer_.start([promise, folder, path, snapshot] {
    try {
      writeValues(folder, path, snapshot);
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return future;
}

}  // namespace zarn::platform
