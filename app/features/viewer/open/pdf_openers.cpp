/*
 * Takes a PDF from the file dialog or from a path and pushes it to the viewer or the page editor
 * as route arguments holding a path or the bytes. Picked bytes and cached copies are read on pool
 * threads, and the continuations come back through qApp, so navigation and snack bars stay on its
 * thread. The view may vanish meanwhile, so it is held in a QPointer and tested again before use.
 * Scopes are kept as plain pointers and must outlive the pending steps.
 */
#include "features/viewer/open/pdf_openers.h"

#include "core/platform/file_dialogs.h"
#include "core/router/router.h"
#include "core/widgets/snack_bar.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/open/password_dialog.h"
#include "features/viewer/open/recent_cache.h"
#include "features/viewer/viewer_args.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent>

namespace zarn {
namespace {

const QString kViewerPath = QStringLiteral("/viewer");
const QString kEditorPath = QStringLiteral("/edit");

// No value means the default folder. A set value wins even when its text is empty, which the
// callers take as no cache.
std::optional<QString>& supportOverride() {
  static std::optional<QString> folder;
  return folder;
}

// The calling view is still there and on screen.
bool stillShown(const QPointer<QWidget>& view) { return view && view->isVisible(); }

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

// Opens the file for reading and closes it again.
bool canRead(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  file.close();
  return true;
}

QFuture<QList<platform::PickedFile>> pickOnePdf() {
  return platform::fileDialogs().pickFiles(platform::FileType::custom, {QStringLiteral("pdf")},
                                           false);
}

QFuture<QByteArray> readPicked(const platform::PickedFile& file) {
  // Only the reader function goes into the task, since the caller's file may be gone when the pool
  // thread runs.
  auto read = file.readBytes;
  return QtConcurrent::run([read] { return read ? read() : QByteArray(); });
}

// A file that still exists gets a message with a button that reopens the picker; a vanished one
// gets a plain message. A snack bar still showing is hidden first.
void showUnreadable(const QPointer<QWidget>& view, Scope* scope, bool exists) {
  if (!stillShown(view)) return;
  const AppLocalizations& t = l10n();
  hideSnackBar(view);
  if (exists) {
    SnackBarOptions options;
    options.actionLabel = t.openChoose();
    options.durationMs = 0;  // stays until acted on or replaced
    options.onAction = [view, scope] {
      // The button may be pressed long after this call, so the view is tested again.
      if (view) pickAndOpenPdf(view, *scope);
    };
    showSnackBar(view, t.openNotPermitted(), options);
  } else {
    showSnackBar(view, t.openFileGone());
  }
}

}  // namespace

QString recentCacheSupportFolder() {
  return supportOverride() ? *supportOverride() : recent_cache::applicationSupportFolder();
}

void setRecentCacheSupportFolder(const std::optional<QString>& folder) { supportOverride() = folder; }

QFuture<void> pickAndOpenPdf(QWidget* context) { return pickAndOpenPdf(context, rootScope()); }

QFuture<void> pickAndOpenPdf(QWidget* context, Scope& scope) {
  QPointer<QWidget> view(context);
  Scope* sc = &scope;
  // The first step returns a future itself, so unwrap() is needed to make the result complete
  // after the opening, not merely after the pick.
  return pickOnePdf()
      .then(qApp,
            [view, sc](const QList<platform::PickedFile>& picked) -> QFuture<void> {
              if (picked.isEmpty() || !stillShown(view)) return done();
              const platform::PickedFile file = picked.first();
              if (file.path && !file.path->isEmpty()) return openPdfPath(view, *sc, *file.path);
              return readPicked(file).then(qApp, [view, name = file.name](const QByteArray& bytes) {
                if (!stillShown(view)) return;
                appRouter().push(kViewerPath, ViewerArgs{name, std::nullopt, bytes});
              });
            })
      .unwrap();
}

// Unlike pickAndOpenPdf, a path goes straight to the editor route: no readability test, no entry
// in the recent files and no cached copy.
QFuture<void> pickAndOpenEditor(QWidget* context, EditorTool tool) {
  QPointer<QWidget> view(context);
  return pickOnePdf()
      .then(qApp,
            [view, tool](const QList<platform::PickedFile>& picked) -> QFuture<void> {
              if (picked.isEmpty() || !stillShown(view)) return done();
              const platform::PickedFile file = picked.first();
              if (file.path && !file.path->isEmpty()) {
                const ViewerArgs doc{QFileInfo(*file.path).fileName(), *file.path, std::nullopt};
                appRouter().push(kEditorPath, EditorArgs{doc, tool});
                return done();
              }
              return readPicked(file).then(qApp, [view, tool, name = file.name](const QByteArray& bytes) {
                if (!stillShown(view)) return;
                appRouter().push(kEditorPath, EditorArgs{ViewerArgs{name, std::nullopt, bytes}, tool});
              });
            })
      .unwrap();
}

QFuture<void> clearRecentFiles() { return clearRecentFiles(rootScope()); }

QFuture<void> clearRecentFiles(Scope& scope) {
  const QString support = recentCacheSupportFolder();
  QFuture<void> stored = scope.read(recentFilesProvider).clear();
  // The deletion does not wait for the emptied list to be stored. Returning `stored` from the step
  // after `emptied` makes the result wait for the slower of the two.
  QFuture<void> emptied =
      support.isEmpty() ? done() : QtConcurrent::run([support] { recent_cache::clearCache(support); });
  // Completes after both; a list that could not be stored fails it.
  return emptied.then(qApp, [stored] { return stored; }).unwrap();
}

QFuture<void> openPdfPath(QWidget* context, const QString& path) {
  return openPdfPath(context, rootScope(), path);
}

// Tries the path first, then the cached copy, then a message. A readable file is recorded and the
// viewer gets its path. Otherwise a copy, if found, is recorded under the same path and shown from
// memory. With neither, a file that exists keeps its entry in the list, while a missing one loses
// it.
QFuture<void> openPdfPath(QWidget* context, Scope& scope, const QString& path) {
  QPointer<QWidget> view(context);
  Scope* sc = &scope;
  const QString name = QFileInfo(path).fileName();
  const QString support = recentCacheSupportFolder();
  RecentFilesNotifier& recents = scope.read(recentFilesProvider);

  if (canRead(path)) {
    const qint64 length = QFileInfo(path).size();
    // Taking the future as parameter makes this step run after a failed record too; a step without
    // it would be skipped.
    return recents.record(name, path, length)
        .then(qApp, [view, name, path, support](QFuture<void> recorded) {
          // The copy is made beside the viewer's own opening and never awaited.
          if (!support.isEmpty()) {
            QThreadPool::globalInstance()->start(
                [support, path] { recent_cache::storeInCache(support, path); });
          }
          // A list that could not be stored does not keep the document from opening; the
          // failure is still passed on.
          if (stillShown(view)) appRouter().push(kViewerPath, ViewerArgs{name, path, std::nullopt});
          // Already finished here, so this does not block; it rethrows a stored exception, which
          // then fails the returned future.
          recorded.waitForFinished();
        });
  }

  return QtConcurrent::run([support, path] {
           return support.isEmpty() ? std::nullopt : recent_cache::readFromCache(support, path);
         })
      .then(qApp,
            [view, sc, name, path](const std::optional<QByteArray>& copy) -> QFuture<void> {
              RecentFilesNotifier& recents = sc->read(recentFilesProvider);
              if (copy) {
                return recents.record(name, path, copy->size())
                    .then(qApp, [view, name, bytes = *copy](QFuture<void> recorded) {
                      if (stillShown(view)) {
                        appRouter().push(kViewerPath, ViewerArgs{name, std::nullopt, bytes});
                      }
                      recorded.waitForFinished();
                    });
              }
              // With no view to show a message in, the list is left as it is, even if the file is
              // gone.
              if (!stillShown(view)) return done();
              const bool exists = QFileInfo::exists(path);
              if (exists) {
                showUnreadable(view, sc, true);
                return done();
              }
              // The entry goes first and the message follows, also when storing the shortened list
              // failed.
              return recents.remove(path).then(qApp, [view, sc](QFuture<void> removed) {
                showUnreadable(view, sc, false);
                removed.waitForFinished();
              });
            })
      .unwrap();
}

// Turns the dialog's signal into a future. Two handlers share the promise, one for the answer and
// one for the dialog's destruction, and whichever comes first finishes it. A null context gets no
// password at once.
QFuture<std::optional<QString>> askPdfPassword(QWidget* context, const QString& name, bool retry) {
  auto promise = std::make_shared<QPromise<std::optional<QString>>>();
  promise->start();
  QFuture<std::optional<QString>> future = promise->future();
  if (!context) {
    promise->addResult(std::nullopt);
    promise->finish();
    return future;
  }
  auto* dialog = new PdfPasswordDialog(context, name, retry);
  QObject::connect(dialog, &PdfPasswordDialog::answered, dialog,
                   [promise](const std::optional<QString>& password) {
                     promise->addResult(password);
                     promise->finish();
                   });
  // A dialog that goes without answering (its window closed) counts as cancelled.
  QObject::connect(dialog, &QObject::destroyed, [promise] {
    // The destruction of a dialog that did answer ends up here as well; this test keeps the
    // promise from being finished twice.
    if (promise->future().isFinished()) return;
    promise->addResult(std::nullopt);
    promise->finish();
  });
  dialog->open();
  return future;
}

}  // namespace zarn
