/*
 * Two screens turn something that is not a PDF into a saved PDF: one takes a picked or dropped
 * file, the other a web address. The view is derived from a few state fields by refresh(), so code
 * that changes a field has to call refresh() afterwards. A run sets busy_, converts, passes the
 * result to saveFiles() and finishes in a local end() handler, which clears busy_ and reports a
 * failure. The steps are futures chained with the screen as context, so they run in its thread and
 * are dropped once it is destroyed.
 */
#include "features/pdf_tools/office_web_screens.h"

#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/web_pages.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "features/pdf_tools/domain/office/office_import.h"
#include "features/pdf_tools/html_pdf.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace zarn {

// The Office screen's file card: an icon, the name (or the prompt) and the size (or the
// kinds taken); tapping it picks a file unless disabled.
class OfficeFileCard : public QWidget {
public:
  explicit OfficeFileCard(std::function<void()> onTap, QWidget* parent = nullptr)
      : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("office-file-card"));
    setCursor(Qt::PointingHandCursor);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 28, 24, 28);
    column_->setSpacing(10);
    // The two texts are created here but not laid out: show() adds them below the icon on its
    // first call, so the card looks empty until then.
    name_ = new TextView(QString(), 16, 600, [](const ZarnColors& c) { return c.textPrimary; }, this);
    name_->setAlignment(Qt::AlignHCenter);
    name_->setWordWrap(true);
    detail_ = new TextView(QString(), 13, 400, [](const ZarnColors& c) { return c.textSecondary; }, this);
    detail_->setAlignment(Qt::AlignHCenter);
    detail_->setWordWrap(true);
  }

  // Updates the whole card in one call. The name hides QWidget::show() for callers holding an
  // OfficeFileCard pointer.
  void show(bool hasFile, const QString& name, const QString& detail, bool dragging) {
    // The icon is rebuilt only when a file appears or goes, or on the first call, when there is
    // none yet. A drag that merely changes the border leaves it alone.
    if (!icon_ || hasFile != hasFile_) {
      // Deleting a widget also takes it out of its layout, so position 0 is free for the new icon.
      // On the first call this deletes a null pointer, which does nothing.
      delete icon_;
      icon_ = new ToolIcon(hasFile ? icons::description : icons::upload_file, QColor(0xFF2F6FEB), 60, false, this);
      column_->insertWidget(0, icon_, 0, Qt::AlignHCenter);
      // A count of 1 means that only the icon is in the column, so this is the first call. On a
      // later swap the two texts are still there, the count is 3, and they are not added again.
      if (column_->count() == 1) {
        column_->addWidget(name_);
        column_->addWidget(detail_);
      }
    }
    hasFile_ = hasFile;
    name_->setText(name);
    detail_->setText(detail);
    dragging_ = dragging;
    // The border depends on dragging_ and is drawn by paintEvent(), so a repaint is requested even
    // if the texts stay the same.
    update();
  }

  QString name() const { return name_->text(); }
  QString detail() const { return detail_->text(); }
  bool dragging() const { return dragging_; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    const double w = dragging_ ? 2 : 1;
    p.setPen(QPen(dragging_ ? c.brand : c.border, w));
    p.setBrush(c.surface);
    // The outline is centred on the rectangle's edge, so the rectangle shrinks by half the pen
    // width to keep the stroke inside the widget: 1 pixel per side for the 2 pixel drag border,
    // 0.5 for the normal one.
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 16, 16);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release must fall inside the card, so pressing and then sliding off before letting go
    // cancels the tap.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()) && onTap_) onTap_();
  }

private:
  std::function<void()> onTap_;
  QVBoxLayout* column_;
  ToolIcon* icon_ = nullptr;
  TextView* name_;
  TextView* detail_;
  bool hasFile_ = false;
  bool dragging_ = false;
};

namespace {

// A glyph in the warning colour and the note beside it.
QWidget* warningNote(TextView** text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(4, 0, 4, 0);
  line->setSpacing(8);
  auto* glyph = new QLabel(row);
  glyph->setObjectName(QStringLiteral("note-icon"));
  glyph->setPixmap(materialIcon(materialIconNamed(QStringLiteral("info_outline")), 18, rc(parent).warning));
  // Top alignment keeps the glyph beside the first line when the note wraps.
  line->addWidget(glyph, 0, Qt::AlignTop);
  *text = toolNote(QString(), row);
  line->addWidget(*text, 1);
  return row;
}

// The centred column of at most 720 pixels inside a scroll area filling the screen.
QVBoxLayout* centredColumn(QWidget* screen) {
  auto* outer = new QVBoxLayout(screen);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(screen);
  preparePageScroll(scroll);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  auto* row = new QHBoxLayout(page);
  auto* holder = new QWidget(page);
  holder->setMaximumWidth(720);
  // The column takes the width up to 720; the two stretches share what is left.
  row->addStretch(0);
  row->addWidget(holder, 1);
  row->addStretch(0);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(20);
  // The page was made without a parent; the scroll area takes ownership of it here. Its layout is
  // set beforehand, as setWidget() expects.
  scroll->setWidget(page);
  return column;
}

// Sets the margins around a column made by centredColumn(). It climbs from the column to its
// holder and then to the page, whose row layout carries the margins, so a change in that nesting
// must be matched here. The margins lie outside the holder and do not reduce its 720 pixel limit.
void relayoutColumn(QWidget* screen, QVBoxLayout* column) {
  const int side = isWideLayout(screen) ? 28 : 16;
  column->parentWidget()->parentWidget()->layout()->setContentsMargins(side, 20, side, 32);
}

// Lower-case extension without the dot, or an empty string. The folder part is cut off first so
// that its dots do not count: "v1.2/Budget.XLSX" gives "xlsx", while "v1.2/readme" gives nothing.
// Only the last dot matters, so "a.tar.gz" gives "gz".
QString extensionOf(const QString& name) {
  const QString last = name.section(QLatin1Char('/'), -1);
  const int dot = last.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : last.mid(dot + 1).toLower();
}

}  // namespace

// The file dialog and the drop handler both read this list, so they accept the same kinds.
const QStringList& officeInputKinds() {
  static const QStringList kinds{QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx"),
                                 QStringLiteral("txt"), QStringLiteral("md")};
  return kinds;
}

// --- Office file to PDF ---------------------------------------------------------------

OfficeToPdfScreen::OfficeToPdfScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("office-to-pdf-screen"));
  column_ = centredColumn(this);
  // Texts start empty here and below; refresh() fills them in, and does so again on each UiChanges
  // signal.
  header_ = new ToolHeader(QString(), QString(), QString());
  column_->addWidget(header_);
  card_ = new OfficeFileCard([this] { pick(); });
  column_->addWidget(card_);
  button_ = new PrimaryButton(QString(), {}, icons::picture_as_pdf);
  button_->setObjectName(QStringLiteral("office-convert"));
  column_->addWidget(button_);
  // warningNote() sets note_, which refresh() uses without a null check, so this must come before
  // the first refresh().
  column_->addWidget(warningNote(&note_, this));
  column_->addStretch(1);

  drop_ = platform::watchFileDrops(this, dragging_, [this] { refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { refresh(); });
  refresh();
  relayout();
}

void OfficeToPdfScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void OfficeToPdfScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
}

// The side margins depend on whether the layout counts as wide, so they are set again on each
// resize and each time the screen is shown.
void OfficeToPdfScreen::relayout() { relayoutColumn(this, column_); }

QString OfficeToPdfScreen::noteText() const {
  const AppLocalizations& t = l10n();
  // The sheet note appears only for a loaded "xlsx" name, in any letter case; without a file the
  // general text note is used.
  return fileName_ && extensionOf(*fileName_) == QLatin1String("xlsx") ? t.officeSheetNote() : t.officeTextNote();
}

void OfficeToPdfScreen::refresh() {
  const AppLocalizations& t = l10n();
  header_->setTexts(t.officeTitleA(), QStringLiteral("PDF"), t.officeSubtitle());
  // isLoaded() asks whether bytes were set, not whether there are any: an empty file is shown with
  // its name and a size of zero.
  card_->show(isLoaded(), fileName_.value_or(t.officeTapToChoose()),
              isLoaded() ? formatBytes(bytes_->size()) : t.officeKinds(), dragging_);
  card_->setEnabled(!busy_);
  button_->setLabel(t.officeConvertButton());
  button_->setBusy(busy_);
  const bool ready = isLoaded() && fileName_ && !busy_;
  // Without a file, or during a run, the button gets an empty function, matching the cases in
  // which run() returns at once.
  button_->setAction(ready ? std::function<void()>([this] { run(); }) : std::function<void()>{});
  note_->setText(noteText());
}

// Name and bytes are set together, so one is never present without the other.
void OfficeToPdfScreen::setFile(const QString& name, const QByteArray& bytes) {
  fileName_ = name;
  bytes_ = bytes;
  refresh();
}

QFuture<void> OfficeToPdfScreen::pick() {
  if (busy_) return QtFuture::makeReadyFuture();
  QFuture<std::optional<platform::PickedFile>> picking;
  // Starting the picker may throw at once, while a later failure arrives through the future. Both
  // are caught and shown as a message, so callers that ignore the returned future lose nothing.
  try {
    picking = ToolFilePicker::pickFile(platform::FileType::custom, officeInputKinds());
  } catch (...) {
    showToolMessage(this, toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  // Taking the future itself rather than its value lets this step run after a failure too;
  // result() then rethrows it inside the try block.
  return picking.then(this, [this](QFuture<std::optional<platform::PickedFile>> done) {
    try {
      const std::optional<platform::PickedFile> file = done.result();
      // No choice was made, so the file loaded before stays.
      if (!file) return;
      const QByteArray bytes = file->readBytes();
      // A pick that completes after the screen was hidden is discarded.
      if (isVisible()) setFile(file->name, bytes);
    } catch (...) {
      showToolMessage(this, toolFailureMessage(l10n(), std::current_exception()));
    }
  });
}

void OfficeToPdfScreen::dropFiles(const QStringList& paths) {
  // The drag highlight is cleared first, so it goes even when none of the dropped files fits.
  dragging_ = false;
  refresh();
  // One file is taken, the first with an accepted extension; the others are ignored.
  const std::optional<QString> path = platform::firstWithExtension(paths, officeInputKinds());
  if (!path) return;
  try {
    const platform::PickedFile file = platform::pickedFileAt(*path);
    setFile(file.name, file.readBytes());
  } catch (...) {
    showToolMessage(this, toolFailureMessage(l10n(), std::current_exception()));
  }
}

QFuture<void> OfficeToPdfScreen::run() {
  if (!isLoaded() || !fileName_ || busy_) return QtFuture::makeReadyFuture();
  busy_ = true;
  refresh();
  // The output name is settled before the conversion starts, so it does not follow later changes
  // of fileName_.
  const QString name = *fileName_;
  const QString outName = toolBaseName(name) + QStringLiteral(".pdf");
  QPointer<OfficeToPdfScreen> self(this);
  // Single exit of a run, on success (null) and on failure. Each path after busy_ was set must
  // reach it, or the screen would refuse further runs. The guarded pointer makes a late call
  // harmless once the screen is gone.
  auto end = [self](std::exception_ptr error) {
    if (!self) return;
    self->busy_ = false;
    self->refresh();
    if (!error) return;
    // Rethrowing is how the stored exception is sorted by type: an import failure gets a text
    // naming the file, anything else the general tool message.
    try {
      std::rethrow_exception(error);
    } catch (const pdf::OfficeImportException&) {
      showToolMessage(self, l10n().officeReadFailed(self->fileName_.value_or(QString())));
    } catch (...) {
      showToolMessage(self, toolFailureMessage(l10n(), std::current_exception()));
    }
  };
  QFuture<QByteArray> converting;
  try {
    converting = pdf::officeToPdf(*bytes_, name);
  } catch (...) {
    end(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  return onUi(this, converting)
      .then(this,
            [this, outName](const QByteArray& pdf) {
              // Saving is itself a future, so this step yields a future within a future. unwrap()
              // flattens it, and the closing step waits for the save as well.
              return saveFiles({NamedBytes{outName, pdf}}).then(this, [this](const SaveOutcome& outcome) {
                // With a count of 0 nothing was saved, and the run ends without a message.
                if (outcome.count > 0 && isVisible()) showSaved(this, describeSave(l10n(), outcome, l10n().officeSaved()));
              });
            })
      .unwrap()
      .then(this, [end](QFuture<void> done) {
        try {
          // The future is already finished, so this does not block; it rethrows an exception left
          // by any earlier step, which a void future offers no result for.
          done.waitForFinished();
          end(nullptr);
        } catch (...) {
          end(std::current_exception());
        }
      });
}

// --- Web page to PDF ------------------------------------------------------------------

QString HtmlToPdfScreen::exampleAddress() { return QStringLiteral("https://example.com"); }

HtmlToPdfScreen::HtmlToPdfScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("html-to-pdf-screen"));
  column_ = centredColumn(this);
  header_ = new ToolHeader(QString(), QString(), QString());
  column_->addWidget(header_);
  // Each edit calls refresh(), so the error text and the button follow what is typed.
  field_ = new ToolTextField(QString(), exampleAddress(), [this](const QString&) { refresh(); });
  field_->setObjectName(QStringLiteral("html-address"));
  QLineEdit* edit = field_->edit();
  edit->addAction(materialQIcon(materialIconNamed(QStringLiteral("link")), 20, rc(this).textSecondary),
                  QLineEdit::LeadingPosition);
  edit->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  // Enter bypasses the button and its action, which is why run() checks the address and busy_
  // itself.
  connect(edit, &QLineEdit::returnPressed, this, [this] { run(); });
  card_ = new OptionCard(QString(), field_);
  column_->addWidget(card_);
  button_ = new PrimaryButton(QString(), {}, icons::public_);
  button_->setObjectName(QStringLiteral("html-convert"));
  column_->addWidget(button_);
  column_->addWidget(warningNote(&note_, this));
  column_->addStretch(1);
  connect(uiChanges(), &UiChanges::changed, this, [this] { refresh(); });
  refresh();
  relayout();
}

void HtmlToPdfScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void HtmlToPdfScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
}

void HtmlToPdfScreen::relayout() { relayoutColumn(this, column_); }

QLineEdit* HtmlToPdfScreen::addressField() const { return field_->edit(); }

// Worked out from the current text at each call and not cached, so refresh() and run() cannot see
// an outdated address.
std::optional<QUrl> HtmlToPdfScreen::uri() const { return webAddressOf(field_->text()); }

std::optional<QString> HtmlToPdfScreen::error() const {
  // An empty field is not an error, so the screen does not open with a complaint.
  if (field_->text().isEmpty() || uri()) return std::nullopt;
  return l10n().htmlInvalidAddress(exampleAddress());
}

void HtmlToPdfScreen::refresh() {
  const AppLocalizations& t = l10n();
  header_->setTexts(t.htmlTitleA(), QStringLiteral("PDF"), t.htmlSubtitle());
  card_->setTitle(t.htmlAddress());
  field_->setError(error());
  button_->setLabel(t.officeConvertButton());
  button_->setBusy(busy_);
  const bool ready = uri().has_value() && !busy_;
  button_->setAction(ready ? std::function<void()>([this] { run(); }) : std::function<void()>{});
  note_->setText(t.htmlNote());
}

QFuture<void> HtmlToPdfScreen::run() {
  const std::optional<QUrl> address = uri();
  // A hidden screen does not start a download.
  if (!address || busy_ || !isVisible()) return QtFuture::makeReadyFuture();
  busy_ = true;
  refresh();
  QPointer<HtmlToPdfScreen> self(this);
  // Same role as in the Office screen: it must be reached on each path once busy_ is set.
  auto end = [self](std::exception_ptr error) {
    if (!self) return;
    self->busy_ = false;
    self->refresh();
    if (!error) return;
    try {
      std::rethrow_exception(error);
    } catch (const HtmlRendererUnavailable&) {
      showToolMessage(self, l10n().htmlNotAvailable());
    } catch (...) {
      showToolMessage(self, l10n().htmlDownloadFailed());
    }
  };
  QFuture<platform::FetchedPage> fetching;
  try {
    fetching = platform::webPageFetcher().fetch(*address);
  } catch (...) {
    end(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  // A copy for the continuations, which run after the local optional is gone.
  const QUrl url = *address;
  return fetching
      .then(this,
            [this, url](const platform::FetchedPage& page) -> QFuture<void> {
              // Status 400 and above counts as a failure: 404 shows the message, 200 goes on. The
              // finished future returned here lets the chain reach end(nullptr), which clears
              // busy_ without a second message.
              if (page.status > 399) {
                showToolMessage(this, l10n().htmlDownloadFailed());
                return QtFuture::makeReadyFuture();
              }
              const QString html = decodePage(page.body, page.contentType);
              // Runs inside the continuation; an exception thrown here skips the saving and
              // arrives at the last step.
              const QByteArray pdf = htmlToPdf(html, url);
              return saveFiles({NamedBytes{pdfNameForHost(url), pdf}}).then(this, [this](const SaveOutcome& outcome) {
                if (outcome.count > 0 && isVisible()) showSaved(this, describeSave(l10n(), outcome, l10n().officeSaved()));
              });
            })
      .unwrap()
      .then(this, [end](QFuture<void> done) {
        try {
          done.waitForFinished();
          end(nullptr);
        } catch (...) {
          end(std::current_exception());
        }
      });
}

}  // namespace zarn
