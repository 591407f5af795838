#include "core/platform/preferences_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

#include <sys/stat.h>

#include <memory>

namespace zarn::platform {
namespace {

const QString kFileName = QStringLiteral("preferences.json");

// The file's object, or an empty one when the file is missing, unreadable or malformed.
QJsonObject readValues(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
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
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw PreferencesError(file.errorString());
  // Owner-only before any byte is written.
  if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
    file.cancelWriting();
    throw PreferencesError(QStringLiteral("cannot restrict the file's permissions"));
  }
  const QByteArray bytes = QJsonDocument(values).toJson(QJsonDocument::Indented);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    throw PreferencesError(file.errorString());
  }
  if (!file.commit()) throw PreferencesError(file.errorString());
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
