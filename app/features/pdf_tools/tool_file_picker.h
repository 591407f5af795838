#pragma once
// The tool screens' file picker: the system's open dialog for one file or for several,
// limited to a file type and a list of extensions (without dots). It adds no check of its
// own; a failing dialog fails the future.
#include "core/platform/file_dialogs.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace zarn {

class ToolFilePicker {
public:
  // One picked file, or none when the user cancelled.
  static QFuture<std::optional<platform::PickedFile>> pickFile(platform::FileType type,
                                                               const QStringList& extensions);
  // The picked files; empty when the user cancelled.
  static QFuture<QList<platform::PickedFile>> pickFiles(platform::FileType type,
                                                        const QStringList& extensions);

  // How a screen takes a file it was given.
  using LoadFile = std::function<QFuture<void>(const QString& name, const QByteArray& bytes)>;
  // Asks for one file and loads it; cancelling does nothing. A failing dialog or read is
  // shown on the screen as the tools' failure sentence.
  static QFuture<void> pickAndLoad(QWidget* screen, platform::FileType type, const QStringList& extensions,
                                   LoadFile load);
  // Loads the first dropped path with one of the extensions (any letter case); paths
  // without one are ignored without a message.
  static void loadFirstDropped(QWidget* screen, const QStringList& paths, const QStringList& extensions,
                               const LoadFile& load);
};

}  // namespace zarn
