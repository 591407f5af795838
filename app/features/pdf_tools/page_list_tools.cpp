/*
 * Turns the choices made on each tool's screen into an ordered list of page edits and has
 * pdf::rearrangePdf build the new document from it. The free functions at the top are pure: they
 * work only on a page count, a page list and an amount. Each screen keeps its choices in its own
 * fields; the callbacks of its option widgets write a field and call refresh(), and syncOptions()
 * copies the fields back into the widgets. buildOptions() must have run before syncOptions(),
 * which uses the widget pointers unchecked. process() reads the same fields again to build the
 * edits.
 */
#include "features/pdf_tools/page_list_tools.h"

#include "core/errors.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/page_images.h"
#include "features/pdf_tools/domain/scrub_operations.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QSet>
#include <QVBoxLayout>

namespace zarn {

// The false tells exportPages not to take the whole document, so the typed text alone decides the
// pages.
std::optional<QList<int>> pagesFrom(const QString& text, int pageCount) {
  return pdf::exportPages(false, text, pageCount);
}

// An empty field gets no error although it names no pages either, so an untouched field is not
// marked; canRun() of the screens is what holds the action back then.
std::optional<QString> pagesFieldError(const QString& text, int pageCount) {
  if (text.isEmpty() || pagesFrom(text, pageCount)) return std::nullopt;
  return l10n().toolPagesInvalid();
}

// The identity list: for 3 pages it gives {1,0}, {2,0}, {3,0}. A page count of 0 gives an empty
// list.
QList<pdf::PageEdit> allPageEdits(int pageCount) {
  QList<pdf::PageEdit> edits;
  for (int p = 1; p <= pageCount; ++p) edits.append({p, 0});
  return edits;
}

// Pages that are not chosen are listed too, with 0 turns, because the list is the whole content of
// the new document and a page left out would be lost. With 4 pages, pages {2, 4} and 1 turn the
// result is {1,0}, {2,1}, {3,0}, {4,1}. The order of the chosen pages has no effect.
QList<pdf::PageEdit> rotateEdits(int pageCount, const QList<int>& pages, int turns) {
  const QSet<int> chosen(pages.begin(), pages.end());
  QList<pdf::PageEdit> edits;
  for (int p = 1; p <= pageCount; ++p) edits.append({p, chosen.contains(p) ? turns : 0});
  return edits;
}

// Deletes by leaving pages out: 5 pages without {2, 4} gives 1, 3, 5. Numbers outside the document
// match nothing. Naming every page gives an empty list, a case DeletePagesScreen::canRun()
// refuses.
QList<pdf::PageEdit> deleteEdits(int pageCount, const QList<int>& pages) {
  const QSet<int> gone(pages.begin(), pages.end());
  QList<pdf::PageEdit> edits;
  for (int p = 1; p <= pageCount; ++p) {
    if (!gone.contains(p)) edits.append({p, 0});
  }
  return edits;
}

// Counts down to 1, not 0, since page numbers are 1-based: 3 pages give 3, 2, 1.
QList<pdf::PageEdit> reverseEdits(int pageCount) {
  QList<pdf::PageEdit> edits;
  for (int p = pageCount; p >= 1; --p) edits.append({p, 0});
  return edits;
}

// The copies are extra to the page itself and follow it directly: with 3 pages, pages {2} and 2
// copies the result is 1, 2, 2, 2, 3. The order in which the pages were typed does not matter, and
// a page named twice in the list is still copied only once over.
QList<pdf::PageEdit> duplicateEdits(int pageCount, const QList<int>& pages, int copies) {
  const QSet<int> chosen(pages.begin(), pages.end());
  QList<pdf::PageEdit> edits;
  for (int p = 1; p <= pageCount; ++p) {
    edits.append({p, 0});
    if (!chosen.contains(p)) continue;
    for (int c = 0; c < copies; ++c) edits.append({p, 0});
  }
  return edits;
}

namespace {

// Wraps the rebuilt bytes in the optional that process() has to return; this path never yields an
// empty one. If the rearranging fails with an exception, the continuation is skipped and the
// exception passes on to the returned future.
QFuture<std::optional<QByteArray>> rearranged(const pdf::PdfSource& source, const QList<pdf::PageEdit>& edits) {
  return pdf::rearrangePdf(source, edits).then([](const QByteArray& b) { return std::optional<QByteArray>(b); });
}

}  // namespace

// --- Rotate ---

RotatePdfScreen::RotatePdfScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString RotatePdfScreen::titleA() const { return l10n().rotateTitleA(); }
QString RotatePdfScreen::titleB() const { return l10n().toolTitlePdf(); }
QString RotatePdfScreen::subtitle() const { return l10n().rotateSubtitle(); }
QString RotatePdfScreen::actionLabel() const { return l10n().rotateAction(); }
MaterialIcon RotatePdfScreen::actionIcon() const { return icons::rotate_right; }

// None means that the typed pages could not be read, while an empty list means that the scope is
// valid but matches nothing, as with the even pages of a one-page document. With 5 pages, odd
// gives 1, 3, 5 and even gives 2, 4.
std::optional<QList<int>> RotatePdfScreen::selected() const {
  QList<int> pages;
  switch (scope_) {
    case RotateScope::all:
      for (int p = 1; p <= pageCount(); ++p) pages.append(p);
      return pages;
    case RotateScope::odd:
      for (int p = 1; p <= pageCount(); p += 2) pages.append(p);
      return pages;
    case RotateScope::even:
      for (int p = 2; p <= pageCount(); p += 2) pages.append(p);
      return pages;
    case RotateScope::custom: return pagesFrom(pagesText_, pageCount());
  }
  // Reached only if scope_ holds none of the four listed values.
  return std::nullopt;
}

// Both tests are needed: selected() can be none for a custom scope and an empty list for the other
// scopes.
bool RotatePdfScreen::canRun() const {
  const std::optional<QList<int>> pages = selected();
  return pages && !pages->isEmpty();
}

// The widgets start from the current field values, so building them again keeps what was chosen.
QWidget* RotatePdfScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // The chip values are the clockwise quarter turns passed on to rotateEdits(), so a left turn is
  // 3 and not -1.
  turnChoice_ = new ChoiceWrap(turns_, {{3, t.rotateLeft()}, {1, t.rotateRight()}, {2, t.rotateHalf()}},
                               [this](int turns) {
                                 turns_ = turns;
                                 refresh();
                               });
  column->addWidget(new OptionCard(t.rotateRotation(), turnChoice_, box));
  auto* pages = new QWidget;
  auto* pagesColumn = new QVBoxLayout(pages);
  pagesColumn->setContentsMargins(0, 0, 0, 0);
  pagesColumn->setSpacing(10);
  scopeChoice_ = choiceWrap<RotateScope>(
      scope_,
      {{RotateScope::all, t.rotateAll()},
       {RotateScope::odd, t.rotateOdd()},
       {RotateScope::even, t.rotateEven()},
       {RotateScope::custom, t.rotateChoose()}},
      [this](RotateScope scope) {
        scope_ = scope;
        refresh();
      });
  pagesColumn->addWidget(scopeChoice_);
  // The hint is left empty here because it depends on the page count; syncOptions() fills it in.
  pagesField_ = new ToolTextField(pagesText_, QString(), [this](const QString& text) {
    pagesText_ = text;
    refresh();
  });
  pagesColumn->addWidget(pagesField_);
  column->addWidget(new OptionCard(t.toolPagesCard(), pages, box));
  return box;
}

// The pages field is only hidden when another scope is chosen. Its text stays in pagesText_, so
// going back to the custom scope brings the same pages back.
void RotatePdfScreen::syncOptions() {
  turnChoice_->setValue(turns_);
  scopeChoice_->setValue(int(scope_));
  pagesField_->setVisible(scope_ == RotateScope::custom);
  pagesField_->setHint(l10n().toolPagesHint(pageCount()));
  pagesField_->setError(pagesFieldError(pagesText_, pageCount()));
}

// Falling back to an empty list would turn nothing and keep every page; canRun() is false in that
// case.
QFuture<std::optional<QByteArray>> RotatePdfScreen::process(const pdf::PdfSource& source) {
  return rearranged(source, rotateEdits(pageCount(), selected().value_or(QList<int>{}), turns_));
}

// --- Delete pages ---

DeletePagesScreen::DeletePagesScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString DeletePagesScreen::titleA() const { return l10n().deleteTitleA(); }
QString DeletePagesScreen::titleB() const { return l10n().toolTitlePages(); }
QString DeletePagesScreen::subtitle() const { return l10n().deleteSubtitle(); }
QString DeletePagesScreen::actionLabel() const { return l10n().deleteAction(); }
MaterialIcon DeletePagesScreen::actionIcon() const { return materialIconNamed(QStringLiteral("delete_outline")); }

// The strict comparison leaves at least one page in the result: of 5 pages, at most 4 may go.
// Comparing sizes is valid because pagesFrom() counts a page named twice once.
bool DeletePagesScreen::canRun() const {
  const std::optional<QList<int>> pages = pagesFrom(pagesText_, pageCount());
  return pages && !pages->isEmpty() && pages->size() < pageCount();
}

// Gives the number of pages that go and the number that stay: "2,4" in a 5-page document gives 2
// and 3. A text that cannot be used, or that names every page, falls back to the typing hint, so
// the second number is never 0.
QString DeletePagesScreen::summary() const {
  const std::optional<QList<int>> pages = pagesFrom(pagesText_, pageCount());
  if (!pages || pages->size() >= pageCount()) return l10n().deleteTypeHint();
  return l10n().deleteSummary(int(pages->size()), pageCount() - int(pages->size()));
}

QWidget* DeletePagesScreen::buildOptions() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  pagesField_ = new ToolTextField(pagesText_, QString(), [this](const QString& text) {
    pagesText_ = text;
    refresh();
  });
  column->addWidget(pagesField_);
  // Created empty and kept in summary_, since its text follows the typed pages and is set in
  // syncOptions().
  summary_ = toolNote(QString(), body);
  column->addWidget(summary_);
  return new OptionCard(l10n().deleteCard(), body);
}

void DeletePagesScreen::syncOptions() {
  pagesField_->setHint(l10n().toolPagesHint(pageCount()));
  const std::optional<QList<int>> pages = pagesFrom(pagesText_, pageCount());
  std::optional<QString> error = pagesFieldError(pagesText_, pageCount());
  // A text that does not parse keeps its own error; this one is added only for a valid text that
  // names every page. The test on pages covers the empty field, which has no error and no pages.
  if (!error && pages && pages->size() >= pageCount()) error = l10n().deleteEveryPage();
  pagesField_->setError(error);
  summary_->setText(summary());
}

// An unreadable text would delete nothing here, as the fallback list is empty; canRun() is false
// for it.
QFuture<std::optional<QByteArray>> DeletePagesScreen::process(const pdf::PdfSource& source) {
  return rearranged(source, deleteEdits(pageCount(), pagesFrom(pagesText_, pageCount()).value_or(QList<int>{})));
}

// --- Repair and clean metadata ---

RebuildPdfScreen::RebuildPdfScreen(Kind kind, QWidget* parent) : SinglePdfToolState(parent), kind_(kind) {
  // kind_ is already set at this point, and virtual calls made from here reach this class's
  // overrides, which choose their texts, colour and icon by kind_.
  initFrame();
}

QString RebuildPdfScreen::titleA() const {
  return kind_ == Kind::repair ? l10n().repairTitleA() : l10n().cleanTitleA();
}
QString RebuildPdfScreen::titleB() const {
  return kind_ == Kind::repair ? l10n().toolTitlePdf() : l10n().cleanTitleB();
}
QString RebuildPdfScreen::subtitle() const {
  return kind_ == Kind::repair ? l10n().repairSubtitle() : l10n().cleanSubtitle();
}
QColor RebuildPdfScreen::toolColor() const {
  return QColor::fromRgba(kind_ == Kind::repair ? 0xFF0F8E86 : 0xFFC77A0B);
}
QString RebuildPdfScreen::actionLabel() const {
  return kind_ == Kind::repair ? l10n().repairAction() : l10n().cleanAction();
}
MaterialIcon RebuildPdfScreen::actionIcon() const {
  return kind_ == Kind::repair ? materialIconNamed(QStringLiteral("build")) : icons::check;
}
QString RebuildPdfScreen::outputSuffix() const {
  return kind_ == Kind::repair ? QStringLiteral("_reparado") : QStringLiteral("_limpio");
}

QWidget* RebuildPdfScreen::buildOptions() {
  return new OptionCard(l10n().toolHowItWorks(),
                        toolNote(kind_ == Kind::repair ? l10n().repairNote() : l10n().cleanNote()));
}

// Both kinds list every page unturned; cleaning adds a second asynchronous step that works on the
// rebuilt bytes, not on the source. That step returns a future of its own, so unwrap() is needed
// to flatten the nested futures before the bytes are put in the optional.
QFuture<std::optional<QByteArray>> RebuildPdfScreen::process(const pdf::PdfSource& source) {
  if (kind_ == Kind::repair) return rearranged(source, allPageEdits(pageCount()));
  // The rebuilt document carries no document information; the authors and dates of the
  // annotations and the metadata streams that pages bring along in their resources go too.
  return pdf::rearrangePdf(source, allPageEdits(pageCount()))
      .then([](const QByteArray& rebuilt) { return pdf::scrubAuthorsAndDates(rebuilt); })
      .unwrap()
      .then([](const QByteArray& b) { return std::optional<QByteArray>(b); });
}

// --- Reverse ---

ReversePagesScreen::ReversePagesScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString ReversePagesScreen::titleA() const { return l10n().reverseTitleA(); }
QString ReversePagesScreen::titleB() const { return l10n().toolTitlePages(); }
QString ReversePagesScreen::subtitle() const { return l10n().reverseSubtitle(); }
QString ReversePagesScreen::actionLabel() const { return l10n().reverseAction(); }

// The note starts empty because its text contains the page count, which syncOptions() fills in.
QWidget* ReversePagesScreen::buildOptions() {
  note_ = toolNote(QString());
  return new OptionCard(l10n().toolHowItWorks(), note_);
}

void ReversePagesScreen::syncOptions() { note_->setText(l10n().reverseNote(pageCount())); }

QFuture<std::optional<QByteArray>> ReversePagesScreen::process(const pdf::PdfSource& source) {
  return rearranged(source, reverseEdits(pageCount()));
}

// --- Duplicate pages ---

DuplicatePagesScreen::DuplicatePagesScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString DuplicatePagesScreen::titleA() const { return l10n().duplicateTitleA(); }
QString DuplicatePagesScreen::titleB() const { return l10n().toolTitlePages(); }
QString DuplicatePagesScreen::subtitle() const { return l10n().duplicateSubtitle(); }
QString DuplicatePagesScreen::actionLabel() const { return l10n().duplicateAction(); }

// The number of copies needs no check, since the chips offer only 1 to 5 and copies_ starts at 1.
bool DuplicatePagesScreen::canRun() const {
  const std::optional<QList<int>> pages = pagesFrom(pagesText_, pageCount());
  return pages && !pages->isEmpty();
}

QWidget* DuplicatePagesScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  pagesField_ = new ToolTextField(pagesText_, QString(), [this](const QString& text) {
    pagesText_ = text;
    refresh();
  });
  column->addWidget(new OptionCard(t.toolPagesCard(), pagesField_, box));
  QList<std::pair<int, QString>> options;
  // These are extra copies, so choosing 5 leaves six of each chosen page in the result.
  for (int n = 1; n <= 5; ++n) options.append({n, QString::number(n)});
  copiesChoice_ = new ChoiceWrap(copies_, options, [this](int n) {
    copies_ = n;
    refresh();
  });
  column->addWidget(new OptionCard(t.duplicateCopies(), copiesChoice_, box));
  return box;
}

// The hint and the error both depend on the page count, so the same text can turn from valid to
// invalid when another document is loaded.
void DuplicatePagesScreen::syncOptions() {
  pagesField_->setHint(l10n().toolPagesHint(pageCount()));
  pagesField_->setError(pagesFieldError(pagesText_, pageCount()));
  copiesChoice_->setValue(copies_);
}

// With no readable pages the fallback list is empty and the document would come out with each page
// once.
QFuture<std::optional<QByteArray>> DuplicatePagesScreen::process(const pdf::PdfSource& source) {
  return rearranged(source,
                    duplicateEdits(pageCount(), pagesFrom(pagesText_, pageCount()).value_or(QList<int>{}), copies_));
}

}  // namespace zarn
