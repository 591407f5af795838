#pragma once
// The save helper every producing screen ends with: write named bytes through the save
// dialog (one file) or into a chosen folder (several files), then tell the user.
//
//   saveFiles(outputs).then(this, [this](SaveOutcome outcome) {
//     if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, message));
//   });
#include "core/errors.h"
#include "core/files/named_bytes.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace zarn {

class AppLocalizations;

// A save that stopped part way. `written` counts the files that were written before the
// failing one (they stay on disk); `failedName` is the name that could not be written.
// The file that the failed write was to replace is left as it was.
class SaveFailure : public ZarnError {
public:
  SaveFailure(const QString& message, SaveOutcome written, QString failedName)
      : ZarnError(message), written(std::move(written)), failedName(std::move(failedName)) {}
  SaveOutcome written;
  QString failedName;
};

// Saves the files: none gives kNothingSaved at once; one goes through the save dialog
// (proposing its name); several go into a folder the user chooses, each under a name not
// yet taken there. Cancelling gives kNothingSaved. A failed write fails the future with
// SaveFailure. `zipName` is accepted for callers that name a bundle; files are always
// written loose.
QFuture<SaveOutcome> saveFiles(const QList<NamedBytes>& files,
                               const QString& zipName = QStringLiteral("zarn.zip"));

// Saves a file already written on disk (at writtenPath, which stays where it is) like
// one file of saveFiles: the save dialog proposes `name`, and the chosen location gets a
// copy, written the way writeFileAtomically writes. Cancelling gives kNothingSaved; a
// failed copy fails the future with SaveFailure.
QFuture<SaveOutcome> saveWrittenFile(const QString& name, const QString& writtenPath);

// A file name that is not taken yet in the folder: the name itself, else the name with
// " (1)", " (2)", ... before its last extension. A name is taken by any entry, whatever it
// is: a file, a folder, or a symbolic link (one whose target is missing too).
QString uniqueFileName(const QString& folder, const QString& name);

// The name reduced to one path component, so it cannot reach outside the folder it is
// joined to: anything up to the last "/" or "\" is dropped, and a name that is then empty,
// "." or ".." becomes "file".
QString singleComponentName(const QString& name);

// Writes the bytes to the path through a temporary file that replaces the target only
// once every byte was written and synced to the disk; a failure leaves the target as it
// was, byte for byte. A symbolic link at the path is replaced, never written through.
// Throws SaveFailure (with nothing written) on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// The name of the folder that holds a saved location (a path or a file: URL), or none.
std::optional<QString> folderOfLocation(const std::optional<QString>& location);

// The saved dialog's message: the screen's message, and "Saved to <folder>" on a second
// line when the outcome names a folder.
QString describeSave(const AppLocalizations& texts, const SaveOutcome& outcome,
                     const QString& message);

// Shows the saved dialog over the screen (returns at once). Nothing happens when the screen
// is gone or no longer shown. "Start a new one" is offered only on a route that carries no
// argument and is neither "/" nor a viewer route.
void showSaved(QWidget* screen, const QString& message);

// Whether the saved dialog offers "Start a new one" on a route: only when the route
// carries no argument and its path is neither "/" nor a viewer path.
bool savedDialogOffersStartNew(const QString& path, bool hasArgument);

}  // namespace zarn
