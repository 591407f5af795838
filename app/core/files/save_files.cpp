#include "core/files/save_files.h"

#include "core/files/atomic_file.h"

#include "core/platform/file_dialogs.h"
#include "core/router/router.h"
#include "core/state/ui_context.h"
#include "core/state/ui_future.h"
#include "core/widgets/haptics.h"
#include "core/widgets/saved_dialog.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QFuture>
#include <QPromise>

#include <functional>

namespace zarn {
namespace {

QString joinPath(const QString& folder, const QString& name) {
  return QDir(folder).filePath(name);
}

std::optional<QString> nonEmpty(const QString& s) {
  if (s.isEmpty()) return std::nullopt;
  return s;
}

// Writes each file into the folder in list order, one after another.
SaveOutcome writeAllInto(const QString& folder, const QList<NamedBytes>& files) {
  const std::optional<QString> folderName =
      nonEmpty(QFileInfo(QDir::cleanPath(folder)).fileName());
  int written = 0;
  for (const NamedBytes& file : files) {
    const QString wanted = singleComponentName(file.name);
    QString name = wanted;
    try {
      // A name that another program takes between the choice and the write is left to
      // it; the next free one is tried.
      for (bool taken = true; taken;) {
        name = uniqueFileName(folder, wanted);
        if (const std::optional<QString> why =
                zarn::files::createFile(joinPath(folder, name), file.bytes, &taken)) {
          throw SaveFailure(QStringLiteral("Could not write %1: %2").arg(name, *why),
                            kNothingSaved, name);
        }
      }
    } catch (const ZarnError& e) {
      throw SaveFailure(e.message(), SaveOutcome{written, written > 0 ? folderName : std::nullopt},
                        name);
    }
    ++written;
  }
  return SaveOutcome{written, folderName};
}

// Asks where to save one file, proposing its name, and writes it there. The writing runs
// on a pool thread; its outcome is handed back to the UI thread, where the screens
// continue it.
QFuture<SaveOutcome> saveOneFile(const QString& name, std::function<void(const QString& location)> write) {
  return onUi(uiContext(), platform::fileDialogs()
                               .askSavePath(singleComponentName(name))
                               .then(QtFuture::Launch::Async,
                                     [write = std::move(write)](std::optional<QString> location) {
                                       if (!location || location->isEmpty()) return kNothingSaved;
                                       write(*location);
                                       return SaveOutcome{1, folderOfLocation(location)};
                                     }));
}

}  // namespace

QFuture<SaveOutcome> saveWrittenFile(const QString& name, const QString& writtenPath) {
  return saveOneFile(name, [writtenPath](const QString& location) {
    if (const std::optional<QString> why = files::replaceFileFrom(location, writtenPath)) {
      const QString saved = QFileInfo(location).fileName();
      throw SaveFailure(QStringLiteral("Could not write %1: %2").arg(saved, *why), kNothingSaved, saved);
    }
  });
}

QString singleComponentName(const QString& name) {
  QString cleaned = name;
  cleaned.remove(QChar(u'\0'));
  const qsizetype cut = std::max(cleaned.lastIndexOf(u'/'), cleaned.lastIndexOf(u'\\'));
  if (cut >= 0) cleaned = cleaned.mid(cut + 1);
  if (cleaned.isEmpty() || cleaned == QLatin1String(".") || cleaned == QLatin1String("..")) {
    return QStringLiteral("file");
  }
  return cleaned;
}

QString uniqueFileName(const QString& folder, const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  // A leading dot starts a hidden name, not an extension.
  const bool hasExtension = dot > 0;
  const QString base = hasExtension ? name.left(dot) : name;
  const QString extension = hasExtension ? name.mid(dot) : QString();
  QString candidate = name;
  for (qint64 n = 1;; ++n) {
    if (!files::entryExists(joinPath(folder, candidate))) return candidate;
    candidate = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + extension;
  }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
  if (const std::optional<QString> why = files::replaceFile(path, bytes)) {
    const QString name = QFileInfo(path).fileName();
    throw SaveFailure(QStringLiteral("Could not write %1: %2").arg(name, *why), kNothingSaved,
                      name);
  }
}

std::optional<QString> folderOfLocation(const std::optional<QString>& location) {
  if (!location || location->isEmpty()) return std::nullopt;
  QString path = *location;
  const QUrl url(path);
  const QString scheme = url.scheme();
  if (scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    path = url.toLocalFile();
  } else if (scheme.size() > 1) {
    return std::nullopt;  // some other kind of address, not a file
  }
  const QString parent = QFileInfo(QDir::cleanPath(path)).path();
  return nonEmpty(QFileInfo(parent).fileName());
}

QFuture<SaveOutcome> saveFiles(const QList<NamedBytes>& files, const QString& zipName) {
  (void)zipName;
  if (files.isEmpty()) return QtFuture::makeReadyFuture(kNothingSaved);

  if (files.size() == 1) {
    const NamedBytes file = files.first();
    return saveOneFile(file.name, [file](const QString& location) { writeFileAtomically(location, file.bytes); });
  }

  // A folder chooser that cannot open counts as cancelled.
  return onUi(uiContext(), platform::fileDialogs()
                               .pickFolder()
                               .onFailed([] { return std::optional<QString>(); })
                               .then(QtFuture::Launch::Async, [files](std::optional<QString> folder) {
                                 if (!folder || folder->isEmpty()) return kNothingSaved;
                                 return writeAllInto(*folder, files);
                               }));
}

QString describeSave(const AppLocalizations& texts, const SaveOutcome& outcome,
                     const QString& message) {
  if (!outcome.folder || outcome.folder->isEmpty()) return message;
  return message + QLatin1Char('\n') + texts.savedTo() + *outcome.folder;
}

bool savedDialogOffersStartNew(const QString& path, bool hasArgument) {
  if (hasArgument) return false;
  return path != QLatin1String("/") && !path.startsWith(QLatin1String("/viewer"));
}

void showSaved(QWidget* screen, const QString& message) {
  // A screen the user has left (or that another page covers) shows nothing.
  if (!screen || !screen->isVisible()) return;
  playHaptic(HapticKind::mediumImpact);

  const RoutePage* page = nullptr;
  for (QWidget* w = screen; w; w = w->parentWidget()) {
    if (auto* p = qobject_cast<RoutePage*>(w)) {
      page = p;
      break;
    }
  }
  std::function<void()> startNewOne;
  if (page && savedDialogOffersStartNew(page->state().path, page->state().argument.has_value())) {
    const QString location = page->state().location;
    // The page is replaced by a fresh one for the same location, so the screen starts
    // again from its empty state.
    startNewOne = [location] { appRouter().pushReplacement(location); };
  }
  auto* dialog = new SavedDialog(screen, message, std::move(startNewOne));
  dialog->open();
}

}  // namespace zarn
