/*
 * Shows a search card over the viewer and keeps it tied to the viewer's query. Typing writes the
 * text into ViewerState and starts a search; the searcher's changed signal then calls sync, which
 * works out the counter and the buttons from the state and the searcher. The dialog keeps no query
 * or matches of its own. The searcher may be null, so each use checks for it first.
 */
#include "features/viewer/desktop/desk_search_dialog.h"

#include "core/platform/accessibility.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/viewer/desktop/desk_controls.h"
#include "features/viewer/viewer_controls.h"
#include "features/viewer/viewer_screen.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace zarn {

DeskSearchDialog::DeskSearchDialog(ViewerScreen& screen) : ModalOverlay(&screen), screen_(screen) {
  setObjectName(QStringLiteral("desk-search-dialog"));
  setAccessibleName(l10n().viewerClose());  // the barrier
  auto* body = new QWidget;
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(14, 8, 10, 8);
  row->setSpacing(4);
  auto* glass = new QLabel(body);
  glass->setPixmap(materialIcon(viewerIcon("search"), 22, rc(&screen).textSecondary));
  row->addWidget(glass);
  field_ = new QLineEdit(body);
  field_->setObjectName(QStringLiteral("desk-search-field"));
  field_->setFrame(false);
  field_->setPlaceholderText(l10n().deskSearchDialogHint());
  field_->setFont(zarnFont(&screen, 15));
  QPalette palette = field_->palette();
  palette.setColor(QPalette::Text, rc(&screen).textPrimary);
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::PlaceholderText, rc(&screen).textTertiary);
  field_->setPalette(palette);
  // Filled in before textChanged is connected, so opening the dialog with an earlier query does
  // not start the search again.
  field_->setText(screen.state().searchText);
  row->addWidget(field_, 1);
  counter_ = new TextView(QString(), 13, 500, [](const ZarnColors& c) { return c.textSecondary; }, body);
  counter_->setObjectName(QStringLiteral("desk-search-counter"));
  counter_->setMaxLines(1);
  row->addWidget(counter_);
  clear_ = new DeskIconButton(viewerIcon("close"), body, 30, 18);
  clear_->setObjectName(QStringLiteral("desk-search-clear"));
  row->addWidget(clear_);
  previous_ = new DeskIconButton(viewerIcon("keyboard_arrow_up"), body, 36, 22);
  next_ = new DeskIconButton(viewerIcon("keyboard_arrow_down"), body, 36, 22);
  previous_->setTip(l10n().viewerPreviousMatch());
  next_->setTip(l10n().viewerNextMatch());
  row->addWidget(previous_);
  row->addWidget(next_);
  close_ = new DeskTextButton(l10n().viewerClose(), body);
  close_->setObjectName(QStringLiteral("desk-search-close"));
  row->addWidget(close_);
  setContent(body);

  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    ViewerState& s = screen_.state();
    // Stops changes that the state already holds. The clear button relies on this: it empties
    // searchText first, so the field's own clear arrives here as an equal text and starts no
    // search.
    if (text == s.searchText) return;
    s.searchText = text;
    screen_.runSearch();
    screen_.redraw();
    sync();
  });
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    if (screen_.state().searcher) screen_.state().searcher->goToNextMatch();
  });
  connect(clear_, &QAbstractButton::clicked, this, [this] {
    ViewerState& s = screen_.state();
    // Has to come before field_->clear(), which emits textChanged at once; in the other order the
    // handler above would run a search for the empty text.
    s.searchText.clear();
    if (s.searcher) s.searcher->resetTextSearch();
    field_->clear();
    field_->setFocus();
    screen_.redraw();
    sync();
  });
  connect(previous_, &QAbstractButton::clicked, this, [this] {
    if (screen_.state().searcher) screen_.state().searcher->goToPrevMatch();
  });
  connect(next_, &QAbstractButton::clicked, this, [this] {
    if (screen_.state().searcher) screen_.state().searcher->goToNextMatch();
  });
  connect(close_, &QAbstractButton::clicked, this, [this] { reject(); });
  // The connection is made once, to the searcher that exists when the dialog is created. Using
  // this as context ends it together with the dialog.
  if (PdfTextSearcher* searcher = screen.state().searcher)
    connect(searcher, &PdfTextSearcher::changed, this, [this] { sync(); });
  // Sets the counter and buttons for the query taken over from the state.
  sync();
}

void DeskSearchDialog::sync() {
  const ViewerState& s = screen_.state();
  // Trimmed only for display: a query of spaces counts as empty here and hides the counter and the
  // clear button, while searchText keeps the spaces.
  const QString query = s.searchText.trimmed();
  const bool hasMatches = s.searcher && !s.searcher->matches().isEmpty();
  QString label;
  if (!query.isEmpty()) {
    // The index counts from 0, so index 2 among 7 matches is shown as 3 of 7; with no current
    // match the number is 0. Matches are tested before isSearching, so results found so far
    // replace the ellipsis while the search goes on.
    if (hasMatches)
      label = l10n().viewerMatchOf(s.searcher->currentIndex().value_or(-1) + 1, int(s.searcher->matches().size()));
    else if (s.searcher && s.searcher->isSearching())
      label = QStringLiteral("…");
    else
      label = l10n().viewerNoMatches();
  }
  counter_->setText(label);
  counter_->setVisible(!query.isEmpty());
  clear_->setVisible(!query.isEmpty());
  previous_->setEnabled(hasMatches);
  next_->setEnabled(hasMatches);
}

// The card is 48 pixels narrower than the area but never wider than kMaxWidth: an area of 1000
// gives 720, one of 600 gives 552. Top and height are fixed.
QRect DeskSearchDialog::panelGeometry(const QRect& area) const {
  const int w = std::min(kMaxWidth, area.width() - 48);
  return QRect(area.center().x() - w / 2, kTop, w, 56);
}

void DeskSearchDialog::showEvent(QShowEvent* event) {
  ModalOverlay::showEvent(event);
  field_->setFocus(Qt::OtherFocusReason);
  // Selecting the old query lets the first key typed replace it.
  field_->selectAll();
  // opacity_ starts at 1, so without the fade the dialog is painted in full from the first frame.
  if (platform::reduceMotion()) return;
  auto* fade = new QVariantAnimation(this);
  fade->setDuration(160);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    // Used only in paintEvent, so scrim and card fade in while the field and buttons, which paint
    // themselves, do not.
    opacity_ = v.toDouble();
    update();
  });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void DeskSearchDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * 0.38)));
  // The content's parent is taken as the card, so the background follows wherever that widget is
  // placed. Without content the rectangle is empty.
  const QRectF panel(content() ? content()->parentWidget()->geometry() : QRect());
  p.setPen(Qt::NoPen);
  // Four faint layers, for i = 8, 6, 4 and 2, make the shadow. They overlap, so it is darkest next
  // to the card, and the shift of 3 pixels makes it reach further below: for i = 8 it extends 5
  // above and 11 below.
  for (int i = 8; i >= 1; i -= 2) {
    p.setBrush(QColor(0, 0, 0, 10));
    p.drawRoundedRect(panel.adjusted(-i, -i + 3, i, i + 3), 16 + i, 16 + i);
  }
  p.setBrush(rc(this).surface);
  p.setPen(QPen(rc(this).border, 1));
  p.drawRoundedRect(panel, 16, 16);
}

}  // namespace zarn
