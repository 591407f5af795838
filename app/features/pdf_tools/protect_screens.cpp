/*
 * Backs two tools that each work on one loaded PDF: one writes a password-protected copy, the
 * other writes a copy with a known password removed. Each screen keeps its values in members,
 * buildOptions makes the card of fields from them, and refresh pushes them and the busy state into
 * the views. Typing flows from a field into its member, then through refresh to the error and the
 * action button. The card may be rebuilt at any time while a document is loaded, so no typed value
 * may live only in a widget. run and unlock repeat the button's conditions, then give runToSave a
 * copy of the document.
 */
#include "features/pdf_tools/protect_screens.h"

#include "core/files/formatting.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace zarn {
namespace {

const QColor kAccent(0xC7, 0x7A, 0x0B);

// Handed to TextView as a function of the theme colours, not as a fixed colour.
QColor primaryText(const ZarnColors& c) { return c.textPrimary; }

// The options card: the surface colour with a thin border.
class OptionsCard : public SurfacePanel {
public:
  OptionsCard() : SurfacePanel(16, true) {
    column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
  }
  QVBoxLayout* column;
};

// A line of a glyph in a colour and a wrapped note beside it.
QWidget* iconNote(MaterialIcon icon, const QColor& colour, const QString& text) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  auto* glyph = new QLabel(row);
  glyph->setPixmap(materialIcon(icon, 18, colour));
  // Top alignment keeps the glyph by the first line when the note wraps; the stretch of 1 gives
  // the text the remaining width.
  line->addWidget(glyph, 0, Qt::AlignTop);
  line->addWidget(toolNote(text, row), 1);
  return row;
}

// Hides the text with bullets, with an eye at the end that shows it; the same state for
// every field given.
void makeSecret(QLineEdit* edit, bool shown, const std::function<void()>& toggle) {
  edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  // Set after the echo mode, because QLineEdit adjusts these hints itself on a mode change and
  // Normal would clear them. A password shown in plain text must still stay out of predictions.
  edit->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  // An empty toggle means no eye, so one field can carry the switch for two. With a toggle, call
  // this once per field, as each call adds another action.
  if (!toggle) return;
  const MaterialIcon eye = materialIconNamed(shown ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
  QAction* action = edit->addAction(materialQIcon(eye, 20, rc(edit).textSecondary), QLineEdit::TrailingPosition);
  action->setObjectName(QStringLiteral("password-eye"));
  QObject::connect(action, &QAction::triggered, edit, [toggle] { toggle(); });
}

}  // namespace

// The checks run in order and the first failure wins: "ab€" is reported as too short, not as
// outside Latin-1. An empty repeat is no mismatch, so no error appears before the second field is
// used.
PasswordProblem passwordProblem(const QString& password, const QString& repeat) {
  if (password.isEmpty()) return PasswordProblem::none;
  if (password.size() < 4) return PasswordProblem::tooShort;
  // Tests each UTF-16 unit: "ñ" (0xF1) passes, "€" (0x20AC) fails, and a character beyond the
  // basic plane fails through its surrogates.
  for (QChar c : password)
    if (c.unicode() > 0xFF) return PasswordProblem::notLatin1;
  if (!repeat.isEmpty() && repeat != password) return PasswordProblem::mismatch;
  return PasswordProblem::none;
}

// PasswordProblem::none also covers unfinished input, so it is not enough alone: "" with "" fails
// on the length, and "abcd" with "" fails on the equality.
bool passwordsReady(const QString& password, const QString& repeat) {
  return password.size() >= 4 && passwordProblem(password, repeat) == PasswordProblem::none && repeat == password;
}

// --- Protect --------------------------------------------------------------------------

ProtectScreen::ProtectScreen(QWidget* parent) : OwnToolScreen(parent) {
  setAccent(kAccent);
  setObjectName(QStringLiteral("protect-screen"));
  actionPanel()->setIcon(icons::lock);
  // The card's texts and icon colours are set when it is built, so a UI change builds a new one
  // from the members before refresh runs. Without a document there is no card to rebuild.
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    if (isLoaded()) buildOptions();
    refresh();
  });
  refresh();
}

QLineEdit* ProtectScreen::passwordField() const { return passwordView_ ? passwordView_->edit() : nullptr; }
QLineEdit* ProtectScreen::repeatField() const { return repeatView_ ? repeatView_->edit() : nullptr; }

std::optional<QString> ProtectScreen::error() const {
  const AppLocalizations& t = l10n();
  switch (passwordProblem(password_, repeat_)) {
    case PasswordProblem::none: return std::nullopt;
    case PasswordProblem::tooShort: return t.protectTooShort();
    case PasswordProblem::notLatin1: return t.protectNotLatin1();
    case PasswordProblem::mismatch: return t.protectMismatch();
  }
  return std::nullopt;
}

void ProtectScreen::setHighQuality(bool high) {
  if (busy_) return;
  high_ = high;
  refresh();
}

void ProtectScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  auto* card = new OptionsCard;
  card->setObjectName(QStringLiteral("protect-options"));
  // The rebuild waits for a zero timer so that the click handler returns before the card holding
  // the clicked eye is replaced. The screen is the timer's context, so nothing fires once it is
  // gone.
  auto toggle = [this] {
    show_ = !show_;
    // The eye's glyph follows; the typed text stays.
    QTimer::singleShot(0, this, [this] {
      buildOptions();
      refresh();
    });
  };
  card->column->addWidget(new TextView(t.protectPassword(), 14, 600, primaryText, card));
  // Seeded from password_, which is what lets the typed text survive a rebuild.
  passwordView_ = new ToolTextField(password_, t.protectPassword(), [this](const QString& v) {
    password_ = v;
    refresh();
  });
  passwordView_->setObjectName(QStringLiteral("protect-password"));
  makeSecret(passwordView_->edit(), show_, toggle);
  card->column->addWidget(passwordView_);
  card->column->addWidget(new TextView(t.protectRepeat(), 14, 600, primaryText, card));
  repeatView_ = new ToolTextField(repeat_, t.protectRepeat(), [this](const QString& v) {
    repeat_ = v;
    refresh();
  });
  repeatView_->setObjectName(QStringLiteral("protect-repeat"));
  // No toggle here: the one eye on the first field flips show_, and the rebuild applies it to
  // both.
  makeSecret(repeatView_->edit(), show_, {});
  card->column->addWidget(repeatView_);
  // Value 0 leads to 2.08 pixels per point and 1 to 3.0, through high_ and scale().
  quality_ = new ChoiceWrap(high_ ? 1 : 0, {{0, t.protectStandard()}, {1, t.protectHigh()}},
                            [this](int v) { setHighQuality(v == 1); });
  quality_->setObjectName(QStringLiteral("protect-quality"));
  card->column->addWidget(quality_);
  card->column->addWidget(iconNote(materialIconNamed(QStringLiteral("info_outline")), rc(this).warning, t.protectImagesNote()));
  card->column->addWidget(toolNote(t.protectForgetNote()));
  setOptions(card);
}

void ProtectScreen::refresh() {
  const AppLocalizations& t = l10n();
  header()->setTexts(t.protectTitleA(), t.protectTitleB(), t.protectSubtitle());
  refreshCard(isLoaded() ? std::optional<QString>(t.toolPagesDetail(pageCount_, formatBytes(bytes_->size()))) : std::nullopt);
  // The three option views are created together, so one test covers them all; they are null until
  // the first load.
  if (passwordView_) {
    passwordView_->setEnabled(!busy_);
    repeatView_->setEnabled(!busy_);
    repeatView_->setError(error());
    quality_->setValue(high_ ? 1 : 0);
    quality_->setChipsEnabled(!busy_);
  }
  ToolActionPanel* panel = actionPanel();
  panel->setStatus(fileName_.value_or(t.toolNoPdfYet()));
  panel->setLabel(t.protectButton());
  panel->setBusy(busy_);
  panel->setDetail(busy_ ? std::optional<QString>(t.protectExporting(pagesDone_, pageCount_)) : std::nullopt);
  const bool ready = isLoaded() && passwordsReady(password_, repeat_) && !busy_;
  panel->setOnPressed(ready ? std::function<void()>([this] { run(); }) : std::function<void()>{});
}

QFuture<void> ProtectScreen::load(const QString& name, const QByteArray& bytes) {
  return countPagesThenLoad(this, name, bytes, [this, name, bytes](int count) {
    const bool first = !isLoaded();
    fileName_ = name;
    bytes_ = bytes;
    pageCount_ = count;
    // Of the loads, only the first builds the card; a later one keeps the fields and what is typed
    // in them.
    if (first) buildOptions();
    refresh();
  });
}

QFuture<void> ProtectScreen::run() {
  if (!isLoaded() || busy_ || !passwordsReady(password_, repeat_)) return QtFuture::makeReadyFuture();
  pagesDone_ = 0;
  // "acta.pdf" gives "acta_protegido.pdf". Name and source are copied now, so a document loaded
  // during the run does not change what is written.
  const QString outName = toolBaseName(*fileName_) + QStringLiteral("_protegido.pdf");
  const pdf::PdfSource source{*fileName_, *bytes_};
  // A progress report may arrive after the screen is gone, so the callback goes through this
  // guarded pointer.
  QPointer<ProtectScreen> self(this);
  return runToSave(
      [this, self, source, outName] {
        return pdf::protectPdf(source, password_,
                               [self](int done, int) {
                                 if (!self) return;
                                 self->pagesDone_ = done;
                                 self->refresh();
                               },
                               scale())
            .then([outName](const QByteArray& pdf) { return std::optional<NamedBytes>(NamedBytes{outName, pdf}); });
      },
      l10n().protectSaved());
}

// --- Unlock ---------------------------------------------------------------------------

UnlockScreen::UnlockScreen(QWidget* parent) : OwnToolScreen(parent) {
  setAccent(kAccent);
  setObjectName(QStringLiteral("unlock-screen"));
  actionPanel()->setIcon(icons::lock_open);
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    if (isLoaded()) buildOptions();
    refresh();
  });
  refresh();
}

QLineEdit* UnlockScreen::passwordField() const { return passwordView_ ? passwordView_->edit() : nullptr; }

void UnlockScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  auto* card = new OptionsCard;
  card->setObjectName(QStringLiteral("unlock-options"));
  // Cleared first because the branch without a password makes no field; refresh and
  // passwordField() would otherwise use a pointer into the old card.
  passwordView_ = nullptr;
  if (protected_) {
    card->column->addWidget(new TextView(t.protectPassword(), 14, 600, primaryText, card));
    passwordView_ = new ToolTextField(password_, QString(), [this](const QString& v) {
      password_ = v;
      wrong_ = false;
      refresh();
    });
    passwordView_->setObjectName(QStringLiteral("unlock-password"));
    makeSecret(passwordView_->edit(), show_, [this] {
      show_ = !show_;
      QTimer::singleShot(0, this, [this] {
        buildOptions();
        refresh();
      });
    });
    // Enter starts the same run as the button; unlock itself turns away an empty password or a
    // call while busy.
    connect(passwordView_->edit(), &QLineEdit::returnPressed, this, [this] { unlock(); });
    card->column->addWidget(passwordView_);
    card->column->addWidget(toolNote(t.unlockNote()));
  } else {
    card->column->addWidget(iconNote(icons::check_circle, QColor(0x16, 0x84, 0x5B), t.unlockNoPassword()));
  }
  setOptions(card);
}

void UnlockScreen::refresh() {
  const AppLocalizations& t = l10n();
  header()->setTexts(t.unlockTitleA(), t.protectTitleB(), t.unlockSubtitle());
  refreshCard(isLoaded() ? std::optional<QString>(formatBytes(bytes_->size())) : std::nullopt);
  if (passwordView_) {
    passwordView_->setEnabled(!busy_);
    passwordView_->setError(wrong_ ? std::optional<QString>(t.unlockWrong()) : std::nullopt);
  }
  ToolActionPanel* panel = actionPanel();
  panel->setStatus(fileName_.value_or(t.toolNoPdfYet()));
  panel->setLabel(t.unlockButton());
  panel->setBusy(busy_);
  const bool ready = isLoaded() && protected_ && !password_.isEmpty() && !busy_;
  panel->setOnPressed(ready ? std::function<void()>([this] { unlock(); }) : std::function<void()>{});
}

QFuture<void> UnlockScreen::load(const QString& name, const QByteArray& bytes) {
  QFuture<bool> checking;
  // An exception thrown by the call itself never reaches the continuation below, so it is reported
  // here, with the loaded document left as it was.
  try {
    checking = pdf::isPasswordProtected(pdf::PdfSource{name, bytes});
  } catch (...) {
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  return onUi(this, checking).then(this, [this, name, bytes](QFuture<bool> done) {
    try {
      // result() rethrows a failed check before any field is changed, so the earlier document
      // stays in place.
      const bool locked = done.result();
      fileName_ = name;
      bytes_ = bytes;
      protected_ = locked;
      wrong_ = false;
      // A password belongs to one document, so the new one starts with an empty field. The card is
      // rebuilt on every load because its content depends on protected_, which must be set first.
      password_.clear();
      buildOptions();
      refresh();
      if (!locked) showMessage(l10n().unlockNoPassword());
    } catch (...) {
      showMessage(toolFailureMessage(l10n(), std::current_exception()));
    }
  });
}

QFuture<void> UnlockScreen::unlock() {
  if (!isLoaded() || busy_ || password_.isEmpty() || !protected_) return QtFuture::makeReadyFuture();
  wrong_ = false;
  const QString outName = toolBaseName(*fileName_) + QStringLiteral("_sin_contrasena.pdf");
  const pdf::PdfSource source{*fileName_, *bytes_};
  return runToSave(
      [this, source, outName] {
        return pdf::unlockPdf(source, password_).then([outName](const QByteArray& pdf) {
          return std::optional<NamedBytes>(NamedBytes{outName, pdf});
        });
      },
      l10n().unlockSaved(),
      [this](std::exception_ptr error) {
        // A wrong password shows under the field, not in a snack bar.
        try {
          // Rethrowing is the way to learn the type behind an exception_ptr. True means the
          // failure has been dealt with here; false leaves it to the usual message.
          std::rethrow_exception(error);
        } catch (const pdf::PdfToolException& e) {
          if (e.failure() != pdf::PdfToolFailure::protectedByPassword) return false;
          wrong_ = true;
          return true;
        } catch (...) {
          return false;
        }
      });
}

}  // namespace zarn
