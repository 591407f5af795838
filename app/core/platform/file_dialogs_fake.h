#pragma once
// File dialogs that answer what a test set beforehand. Installs itself while it lives.
#include "core/platform/file_dialogs.h"

#include <QFuture>

#include <stdexcept>

namespace zarn::platform {

class FakeFileDialogs final : public FileDialogs {
public:
  FakeFileDialogs() { setFileDialogs(this); }
  ~FakeFileDialogs() override { setFileDialogs(nullptr); }
  FakeFileDialogs(const FakeFileDialogs&) = delete;
  FakeFileDialogs& operator=(const FakeFileDialogs&) = delete;

  // The answers of the next dialogs (empty / none: the user cancels).
  QList<PickedFile> picked;
  std::optional<QString> savePath;
  std::optional<QString> folder;
  // When set, the dialogs fail instead of answering.
  bool fail = false;

  // What the dialogs were asked.
  int pickCalls = 0;
  int saveCalls = 0;
  int folderCalls = 0;
  FileType lastType = FileType::any;
  QStringList lastExtensions;
  bool lastMultiple = false;
  QString lastSuggestedName;

  QFuture<QList<PickedFile>> pickFiles(FileType type, const QStringList& extensions,
                                       bool multiple) override {
    ++pickCalls;
    lastType = type;
    lastExtensions = extensions;
    lastMultiple = multiple;
    if (fail) return failed<QList<PickedFile>>();
    return QtFuture::makeReadyFuture(picked);
  }
  QFuture<std::optional<QString>> askSavePath(const QString& suggestedName) override {
    ++saveCalls;
    lastSuggestedName = suggestedName;
    if (fail) return failed<std::optional<QString>>();
    return QtFuture::makeReadyFuture(savePath);
  }
  QFuture<std::optional<QString>> pickFolder() override {
    ++folderCalls;
    if (fail) return failed<std::optional<QString>>();
    return QtFuture::makeReadyFuture(folder);
  }

  // A picked file held in memory, without a path.
  static PickedFile inMemory(const QString& name, const QByteArray& bytes) {
    return PickedFile{name, std::nullopt, [bytes] { return bytes; }};
  }

private:
  template <typename T>
  static QFuture<T> failed() {
    return QtFuture::makeExceptionalFuture<T>(std::make_exception_ptr(std::runtime_error("dialog failed")));
  }
};

}  // namespace zarn::platform
