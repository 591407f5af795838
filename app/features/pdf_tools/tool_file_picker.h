#pragma once
// The tool screens' file picker: the system's open dialog for one file or for several,
// limited to a file type and a list of extensions (without dots). It adds no check of its
// own; a failing dialog fails the future.
#include "core/platform/file_dialogs.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <optional>

namespace zarn {

class ToolFilePicker {
public:
  // One picked file, or none when the user cancelled.
  static QFuture<std::optional<platform::PickedFile>> pickFile(platform::FileType type,
                                                               const QStringList& extensions);
  // The picked files; empty when the user cancelled.
  static QFuture<QList<platform::PickedFile>> pickFiles(platform::FileType type,
                                                        const QStringList& extensions);
};

}  // namespace zarn
