#pragma once
// The system's file dialogs behind an interface: pick files to open, ask where to save one
// file, choose a folder. Every call completes later; cancelling is told apart from a choice
// by an empty answer, and a dialog that fails fails the future.
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zarn::platform {

// What kind of files the open dialog offers; `custom` limits it to the given extensions.
enum class FileType { any, image, custom };

// One file the user picked.
struct PickedFile {
  QString name;                 // file name with extension
  std::optional<QString> path;  // the file on disk, when the system gives one
  // Reads the whole file; throws when it cannot be read.
  std::function<QByteArray()> readBytes;
};

class FileDialogs {
public:
  virtual ~FileDialogs() = default;

  // Shows the open dialog for one file (or several when `multiple`), limited to the given
  // extensions (without dots; empty means any). An empty list means cancelled.
  virtual QFuture<QList<PickedFile>> pickFiles(FileType type, const QStringList& extensions,
                                               bool multiple) = 0;

  // Shows the save dialog proposing `suggestedName`; answers the confirmed path, or none
  // when cancelled. The dialog asks itself before a file is replaced; it writes nothing.
  virtual QFuture<std::optional<QString>> askSavePath(const QString& suggestedName) = 0;

  // Shows the folder chooser; answers the chosen folder, or none when cancelled.
  virtual QFuture<std::optional<QString>> pickFolder() = 0;
};

// The dialogs in force: the ones installed with setFileDialogs, else the Qt dialogs.
FileDialogs& fileDialogs();

// Installs the dialogs (not owned; nullptr goes back to the Qt dialogs).
void setFileDialogs(FileDialogs* dialogs);

// A picked file read from its path (the form the Qt dialogs and the drop targets give).
PickedFile pickedFileAt(const QString& path);

// The Qt implementation over QFileDialog, shown window-modal over the active window.
class QtFileDialogs final : public FileDialogs {
public:
  QFuture<QList<PickedFile>> pickFiles(FileType type, const QStringList& extensions,
                                       bool multiple) override;
  QFuture<std::optional<QString>> askSavePath(const QString& suggestedName) override;
  QFuture<std::optional<QString>> pickFolder() override;
};

}  // namespace zarn::platform
