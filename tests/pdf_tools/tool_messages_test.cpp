// The sentences tool screens show for failures, in both languages.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/files/save_files.h"
#include "features/pdf_tools/tool_messages.h"
#include "l10n/app_localizations.h"

#include <stdexcept>

namespace zarn {
namespace {

// Two ways in are checked. pdfToolErrorMessage takes a PdfToolException directly, while
// toolFailureMessage takes an exception_ptr and has to find out the type for itself.
TEST(ToolMessages, EachFailureHasItsSentence) {
  const auto en = lookupAppLocalizations(QStringLiteral("en"));
  const auto es = lookupAppLocalizations(QStringLiteral("es"));
  const pdf::PdfToolException locked(pdf::PdfToolFailure::protectedByPassword, QStringLiteral("a.pdf"));
  const pdf::PdfToolException broken(pdf::PdfToolFailure::unreadable, QStringLiteral("b.pdf"));
  // The sentence quotes the file name carried by the exception, so it tells the user which
  // document failed.
  EXPECT_EQ(pdfToolErrorMessage(*en, locked), QStringLiteral("\"a.pdf\" is password protected. Remove the password before using it."));
  EXPECT_EQ(pdfToolErrorMessage(*es, broken), QStringLiteral("No se pudo leer \"b.pdf\": el archivo está dañado o no es compatible."));

  // Holding each error as an exception_ptr lets types without a common base share one table, down
  // to a plain int. RangeError and std::out_of_range must give the same sentence, and StateError
  // and 42 both end at the general one.
  const std::pair<std::exception_ptr, QString> cases[] = {
      {std::make_exception_ptr(locked), QStringLiteral("\"a.pdf\" is password protected. Remove the password before using it.")},
      {std::make_exception_ptr(broken), QStringLiteral("Could not read \"b.pdf\": the file is damaged or unsupported.")},
      {std::make_exception_ptr(RangeError(QStringLiteral("No pages left"))), QStringLiteral("There is nothing to apply with those options.")},
      {std::make_exception_ptr(std::out_of_range("index")), QStringLiteral("There is nothing to apply with those options.")},
      {std::make_exception_ptr(SaveFailure(QStringLiteral("disk full"), {}, QStringLiteral("c.pdf"))),
       QStringLiteral("\"c.pdf\" could not be saved. Check the folder and try again.")},
      {std::make_exception_ptr(StateError(QStringLiteral("odd"))), QStringLiteral("The action could not be completed. Try again.")},
      {std::make_exception_ptr(42), QStringLiteral("The action could not be completed. Try again.")},
  };
  for (const auto& [error, sentence] : cases) EXPECT_EQ(toolFailureMessage(*en, error), sentence);
  // The exception's own text, here "x", does not reach the screen. What the user reads comes from
  // the localizations, so the same error type reads differently in Spanish.
  EXPECT_EQ(toolFailureMessage(*es, std::make_exception_ptr(RangeError(QStringLiteral("x")))),
            QStringLiteral("No hay nada que aplicar con esas opciones."));
}

}  // namespace
}  // namespace zarn
