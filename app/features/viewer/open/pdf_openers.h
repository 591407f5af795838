#pragma once
// The roads by which a PDF reaches the viewer or the page editor: pick one in the open
// dialog, open one by path (falling back to the recent-files cache), and ask for the
// password of a protected one.
//
// Each opener takes the calling view: the openers navigate, show snack bars in its window
// and do nothing more to it once it is gone or no longer shown. The futures complete when
// the opener is done; callers need not wait for them.
#include "core/state/scope.h"
#include "features/editor/domain/editor_args.h"

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace zarn {

// Lets the user pick one PDF and opens it in the viewer: by path (recorded in the recent
// files and cached) when the system gives one, else from its bytes (not recorded).
QFuture<void> pickAndOpenPdf(QWidget* context, Scope& scope);
QFuture<void> pickAndOpenPdf(QWidget* context);

// Lets the user pick one PDF and opens the page editor on it with the given tool.
QFuture<void> pickAndOpenEditor(QWidget* context, EditorTool tool);

// Opens the PDF at the path in the viewer and records it in the recent files; when the
// path can no longer be read, opens the cached copy, or tells the user why it cannot.
QFuture<void> openPdfPath(QWidget* context, Scope& scope, const QString& path);
QFuture<void> openPdfPath(QWidget* context, const QString& path);

// Empties the recent-files list and deletes the cached copies of the PDFs it named.
// Completes once the list is stored and the cache emptied; fails when the store does.
QFuture<void> clearRecentFiles(Scope& scope);
QFuture<void> clearRecentFiles();

// Asks for the password of a protected PDF; none when the user cancelled. `retry` marks a
// request after a wrong password.
QFuture<std::optional<QString>> askPdfPassword(QWidget* context, const QString& name, bool retry);

// Where the recent-files cache lives (the application-support folder unless a test points
// it elsewhere; an empty text turns the cache off).
QString recentCacheSupportFolder();
void setRecentCacheSupportFolder(const std::optional<QString>& folder);

}  // namespace zarn
