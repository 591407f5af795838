/*
 * Shows Qt's file dialogs without blocking and reports each answer through a future. The three
 * methods of QtFileDialogs configure a dialog from makeDialog, then pass it to runDialog with a
 * cancelled value and a function that converts the selected paths. Files are not read at that
 * point: a PickedFile carries a callback that reads on demand.
 */
#include "core/platform/file_dialogs.h"

#include "core/errors.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPromise>
#include <QWidget>

#include <memory>

namespace zarn::platform {
namespace {

FileDialogs*& installed() {
  static FileDialogs* current = nullptr;
  return current;
}

QString nameFilter(FileType type, const QStringList& extensions) {
  QStringList patterns;
  // The built-in image patterns apply only when no extensions are given; otherwise the caller's
  // list decides, whatever the type.
  if (type == FileType::image && extensions.isEmpty()) {
    patterns << QStringLiteral("*.png") << QStringLiteral("*.jpg") << QStringLiteral("*.jpeg")
             << QStringLiteral("*.webp") << QStringLiteral("*.bmp") << QStringLiteral("*.gif")
             << QStringLiteral("*.tif") << QStringLiteral("*.tiff");
  }
  for (const QString& ext : extensions) {
    patterns << QStringLiteral("*.") + ext.toLower();
    // Adds the upper-case form for case-sensitive matching: "png" gives "*.png *.PNG", while "001"
    // has no case and gives one pattern.
    if (ext.toUpper() != ext.toLower()) patterns << QStringLiteral("*.") + ext.toUpper();
  }
  if (patterns.isEmpty()) return {};
  // QFileDialog takes the patterns from inside the parentheses. With no patterns the result is
  // empty and the caller sets no filter.
  return QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
}

// Opens the dialog without blocking and completes the promise from its signals.
template <typename T, typename OnAccept>
QFuture<T> runDialog(QFileDialog* dialog, T cancelled, OnAccept onAccept) {
  // The promise and the flag are shared because several signal handlers hold copies of finish and
  // outlive this call.
  auto promise = std::make_shared<QPromise<T>>();
  promise->start();
  auto done = std::make_shared<bool>(false);
  auto finish = [promise, done](T value) {
    // More than one of the signals below fires for a single dialog; the first one settles the
    // future and the rest do nothing.
    if (*done) return;
    *done = true;
    promise->addResult(std::move(value));
    promise->finish();
  };
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, finish, onAccept] {
    finish(onAccept(dialog->selectedFiles()));
  });
  QObject::connect(dialog, &QDialog::rejected, dialog, [finish, cancelled] { finish(cancelled); });
  QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
  // Covers a dialog deleted together with its parent window before the user answered: the future
  // still completes, as cancelled.
  QObject::connect(dialog, &QObject::destroyed, [finish, cancelled] { finish(cancelled); });
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  // open returns at once, so the handlers are connected beforehand and the future is normally
  // still pending on return.
  dialog->open();
  return promise->future();
}

QFileDialog* makeDialog() {
  auto* dialog = new QFileDialog(QApplication::activeWindow());
  dialog->setWindowModality(Qt::WindowModal);
  return dialog;
}

}  // namespace

FileDialogs& fileDialogs() {
  static QtFileDialogs qtDialogs;
  return installed() ? *installed() : qtDialogs;
}

void setFileDialogs(FileDialogs* dialogs) { installed() = dialogs; }

PickedFile pickedFileAt(const QString& path) {
  PickedFile file;
  file.name = QFileInfo(path).fileName();
  file.path = path;
  // The path is captured by value and opened at each call, so a file removed since it was picked
  // makes the call throw.
  file.readBytes = [path] {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      throw StateError(QStringLiteral("Could not read %1").arg(path));
    }
    QByteArray bytes = f.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a partial
    // read from a complete one.
    if (f.error() != QFileDevice::NoError) {
      throw StateError(QStringLiteral("Could not read %1").arg(path));
    }
    return bytes;
  };
  return file;
}

QFuture<QList<PickedFile>> QtFileDialogs::pickFiles(FileType type, const QStringList& extensions,
                                                    bool multiple) {
  QFileDialog* dialog = makeDialog();
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  const QString filter = nameFilter(type, extensions);
  if (!filter.isEmpty()) dialog->setNameFilter(filter);
  // The empty list stands for cancelling.
  return runDialog<QList<PickedFile>>(dialog, {}, [](const QStringList& paths) {
    QList<PickedFile> files;
    for (const QString& p : paths) files.append(pickedFileAt(p));
    return files;
  });
}

QFuture<std::optional<QString>> QtFileDialogs::askSavePath(const QString& suggestedName) {
  QFileDialog* dialog = makeDialog();
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // Keeps the dialog's own question before an existing file is chosen.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog->selectFile(suggestedName);
  return runDialog<std::optional<QString>>(
      dialog, std::nullopt, [](const QStringList& paths) -> std::optional<QString> {
        // first() needs a non-empty list, so an accepted dialog without a selection counts as
        // cancelled.
        if (paths.isEmpty()) return std::nullopt;
        return paths.first();
      });
}

QFuture<std::optional<QString>> QtFileDialogs::pickFolder() {
  QFileDialog* dialog = makeDialog();
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  return runDialog<std::optional<QString>>(
      dialog, std::nullopt, [](const QStringList& paths) -> std::optional<QString> {
        if (paths.isEmpty()) return std::nullopt;
        return paths.first();
      });
}

}  // namespace zarn::platform
