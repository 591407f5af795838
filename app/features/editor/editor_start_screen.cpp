/*
 * Builds the page shown before a PDF is open: a scrolling, centred column with a header and a card
 * holding an icon and the open button. The tool given at construction selects texts, accent and
 * glyph through one lookup. The same stored tool goes to pickAndOpenEditor() on a click. Texts are
 * set again on each UI change signal, while colour and glyph stay as built.
 */
#include "features/editor/editor_start_screen.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "features/editor/editor_widgets.h"
#include "features/pdf_tools/tool_views.h"
#include "features/viewer/open/pdf_openers.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarn {

// Looks the texts up on each call instead of keeping them, so retext() can simply ask again. Tools
// without a case of their own get the general edit texts.
EditorStartVariant editorStartVariant(EditorTool tool) {
  const AppLocalizations& t = l10n();
  switch (tool) {
    case EditorTool::signature:
      return {t.editorStartSignTitle(), t.editorStartSignSubtitle(), 0xFF2F6FEB, QStringLiteral("draw")};
    case EditorTool::redact:
      return {t.editorStartCoverTitle(), t.editorStartCoverSubtitle(), 0xFFE0603F, QStringLiteral("hide_source")};
    default:
      return {t.editorStartEditTitle(), t.editorStartEditSubtitle(), 0xFFD93A42, QStringLiteral("edit")};
  }
}

EditorStartScreen::EditorStartScreen(EditorTool tool, QWidget* parent) : QWidget(parent), tool_(tool) {
  setObjectName(QStringLiteral("editor-start"));
  const EditorStartVariant variant = editorStartVariant(tool);
  // fromRgba() honours the alpha byte, so a variant colour needs its leading FF to be opaque.
  const QColor accent = QColor::fromRgba(variant.color);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll);

  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  auto* centre = new QHBoxLayout(page);
  centre->setContentsMargins(16, 8, 16, 32);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  auto* body = new QWidget(page);
  body->setMaximumWidth(640);
  body->setLayout(column);
  centre->addStretch(1);
  // The 1:100:1 stretch gives the body nearly the whole width until it reaches 640. In a
  // 1000-pixel page, 968 remain inside the margins, and the 328 left over become 164 on each side.
  centre->addWidget(body, 100);
  centre->addStretch(1);

  header_ = new ToolHeader(QString(), variant.title, variant.subtitle, nullptr, body);
  header_->setObjectName(QStringLiteral("editor-start-header"));
  column->addWidget(header_);
  column->addSpacing(24);

  auto* card = new EditorPanel(16, body);
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(16, 40, 16, 40);
  cardColumn->setSpacing(0);
  auto* icon = new ToolIcon(materialIconNamed(variant.glyph), accent, 64, false, card);
  cardColumn->addWidget(icon, 0, Qt::AlignHCenter);
  cardColumn->addSpacing(18);
  auto* open = new PrimaryButton(QString(), [this] { pickAndOpenEditor(this, tool_); }, icons::folder_open, false, card);
  open->setObjectName(QStringLiteral("editor-start-open"));
  open->setFixedWidth(260);
  open_ = open;
  cardColumn->addWidget(open, 0, Qt::AlignHCenter);
  column->addWidget(card);
  column->addStretch(1);
  scroll->setWidget(page);

  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  // The button was created with an empty label, which this first call fills in.
  retext();
}

void EditorStartScreen::retext() {
  const EditorStartVariant variant = editorStartVariant(tool_);
  header_->setTexts(QString(), variant.title, variant.subtitle);
  // The cast holds because the constructor only ever stores a PrimaryButton in open_.
  if (auto* b = static_cast<PrimaryButton*>(open_)) b->setLabel(l10n().editorOpenPdf());
}

}  // namespace zarn
