/*
 * Turns a caught failure into one localized sentence by rethrowing it and matching its type, and
 * shows such sentences in a snack bar.
 */
#include "features/pdf_tools/tool_messages.h"

#include "core/errors.h"
#include "core/files/save_files.h"
#include "core/widgets/snack_bar.h"
#include "l10n/app_localizations.h"

#include <QWidget>

#include <stdexcept>

namespace zarn {

QString pdfToolErrorMessage(const AppLocalizations& texts, const pdf::PdfToolException& error) {
  switch (error.failure()) {
    case pdf::PdfToolFailure::protectedByPassword: return texts.toolPasswordProtected(error.name());
    // Leaves the switch so that the return below also serves a value outside the listed kinds.
    case pdf::PdfToolFailure::unreadable: break;
  }
  return texts.toolUnreadable(error.name());
}

QString toolFailureMessage(const AppLocalizations& texts, const std::exception_ptr& error) {
  try {
    // Rethrowing a null pointer is undefined, so a null error skips to the general sentence at the
    // end.
    if (error) std::rethrow_exception(error);
  } catch (const pdf::PdfToolException& e) {
    return pdfToolErrorMessage(texts, e);
  } catch (const RangeError&) {
    return texts.toolNothingToApply();
  } catch (const std::out_of_range&) {
    // Must stay ahead of the std::exception handler, its base class, because handlers are tried in
    // order.
    return texts.toolNothingToApply();
  } catch (const SaveFailure& e) {
    return texts.toolSaveFailed(e.failedName);
  } catch (const std::exception& e) {
    qWarning("A tool action failed: %s", e.what());
  } catch (...) {
    qWarning("A tool action failed");
  }
  return texts.viewerActionFailed();
}

void showToolMessage(QWidget* screen, const QString& text) {
  if (!screen || !screen->isVisible()) return;
  hideSnackBar(screen);
  showSnackBar(screen, text);
}

}  // namespace zarn
