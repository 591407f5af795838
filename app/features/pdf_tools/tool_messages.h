#pragma once
// The sentences the tool screens show for failures, and their one snack-bar helper.
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QString>

#include <exception>

class QWidget;

namespace zarn {

class AppLocalizations;

// The sentence for a tool exception, by its kind, with the document's name in quotes:
// "Could not read "<name>": ..." or ""<name>" is password protected. ...".
QString pdfToolErrorMessage(const AppLocalizations& texts, const pdf::PdfToolException& error);

// The sentence for any failure of a tool's action:
// - a tool exception: pdfToolErrorMessage;
// - a range error or an index error: "There is nothing to apply with those options.";
// - a failed write of the save helper: the save failure naming the file;
// - anything else: "The action could not be completed. Try again.".
QString toolFailureMessage(const AppLocalizations& texts, const std::exception_ptr& error);

// Shows a short message for the screen: nothing when the screen is gone or hidden;
// otherwise the snack bar on screen is replaced by one with the text alone.
void showToolMessage(QWidget* screen, const QString& text);

}  // namespace zarn
