/*
 * Wraps the platform's file dialogs in futures and hands the chosen file's name and bytes to a
 * screen's load function. pickAndLoad builds on pickFile, while loadFirstDropped skips the dialog
 * and starts from paths. Both turn exceptions they catch into a message on the screen.
 */
#include "features/pdf_tools/tool_file_picker.h"

#include "core/platform/drops.h"
#include "features/pdf_tools/tool_messages.h"
#include "l10n/app_localizations.h"

#include <QPointer>
#include <QWidget>

namespace zarn {

QFuture<std::optional<platform::PickedFile>> ToolFilePicker::pickFile(
    platform::FileType type, const QStringList& extensions) {
  return platform::fileDialogs()
      .pickFiles(type, extensions, false)
      .then([](const QList<platform::PickedFile>& files) -> std::optional<platform::PickedFile> {
        // first() needs a non-empty list, so a cancelled dialog has to leave here. If the dialog's
        // future failed, this step is skipped and the exception passes on to the caller.
        if (files.isEmpty()) return std::nullopt;
        return files.first();
      });
}

QFuture<QList<platform::PickedFile>> ToolFilePicker::pickFiles(platform::FileType type,
                                                               const QStringList& extensions) {
  return platform::fileDialogs().pickFiles(type, extensions, true);
}

QFuture<void> ToolFilePicker::pickAndLoad(QWidget* screen, platform::FileType type, const QStringList& extensions,
                                          LoadFile load) {
  QFuture<std::optional<platform::PickedFile>> picking;
  // Covers a dialog that throws before it returns a future; later failures arrive through the
  // future and are caught below.
  try {
    picking = pickFile(type, extensions);
  } catch (...) {
    showToolMessage(screen, toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  // With screen as context, the step runs in the screen's thread and is dropped if the screen is
  // destroyed first.
  return picking
      .then(screen,
            [screen, load](QFuture<std::optional<platform::PickedFile>> done) -> QFuture<void> {
              // Taking the future instead of its value lets this step run after a failure too:
              // result() rethrows the exception here.
              try {
                const std::optional<platform::PickedFile> file = done.result();
                if (!file) return QtFuture::makeReadyFuture();
                return load(file->name, file->readBytes());
              } catch (...) {
                showToolMessage(screen, toolFailureMessage(l10n(), std::current_exception()));
                return QtFuture::makeReadyFuture();
              }
            })
      .unwrap();
}

void ToolFilePicker::loadFirstDropped(QWidget* screen, const QStringList& paths, const QStringList& extensions,
                                      const LoadFile& load) {
  const std::optional<QString> path = platform::firstWithExtension(paths, extensions);
  if (!path) return;
  // Finding and reading the file both stay inside the try, since either may throw.
  try {
    const platform::PickedFile file = platform::pickedFileAt(*path);
    load(file.name, file.readBytes());
  } catch (...) {
    showToolMessage(screen, toolFailureMessage(l10n(), std::current_exception()));
  }
}

}  // namespace zarn
