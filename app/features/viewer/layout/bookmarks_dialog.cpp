/*
 * Turns a nested outline into a flat list of rows and shows that list in a modal dialog.
 * flattenOutline walks the tree and records each entry's depth, which bookmarkIndent later turns
 * into the row's left offset while it is painted. showBookmarksDialog builds the dialog, which
 * makes one clickable row for each item, or a message when there are none. A click goes through
 * pick, which closes the dialog first and then hands the page to the caller's callback. Page
 * numbers below 1 mark bookmarks without a target; their rows are shown but lead nowhere.
 */
#include "features/viewer/layout/bookmarks_dialog.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarn {

namespace {

constexpr MaterialIcon kBookmarkIcon{0xe866};

// Appends an entry and then its whole subtree before moving to the next sibling, with the
// recursion sharing one output list. For A with child B, followed by C, the result is A at depth
// 0, B at depth 1, C at depth 0. Pages are copied as they are, including those below 1.
void flattenInto(const QList<engine::OutlineEntry>& entries, int depth, QList<OutlineItem>& out) {
  for (const engine::OutlineEntry& entry : entries) {
    out.append(OutlineItem{entry.title, entry.page, depth});
    flattenInto(entry.children, depth + 1, out);
  }
}

// One compact row: bookmark icon, title, and the page number at the right end.
class BookmarkRow : public QAbstractButton {
public:
  // A row without a target page keeps the arrow cursor and takes no focus, so the Tab key skips
  // it. It is not disabled and still emits clicked; pick drops that click.
  BookmarkRow(const OutlineItem& item, QWidget* parent) : QAbstractButton(parent), item_(item) {
    setText(item.title);
    setAccessibleName(item.title);
    setCursor(item.page >= 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(item.page >= 1 ? Qt::StrongFocus : Qt::NoFocus);
    // Makes Qt repaint the row when the pointer enters or leaves, which the hover fill in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setFixedHeight(40);
  }
  const OutlineItem& item() const { return item_; }
  QSize sizeHint() const override { return QSize(400, 40); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    if (item_.page >= 1 && underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(c.mutedFill);
      p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
    if (hasFocus()) {  // the focus ring
      p.setPen(QPen(c.info, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
    // At depth 2 the indent is 8 + 36 = 44, so the icon takes x 44 to 64 and the title starts at
    // 72.
    const int indent = bookmarkIndent(item_.depth);
    paintMaterialIcon(p, QRectF(indent, 0, 20, height()), kBookmarkIcon, 18, c.textSecondary);
    // The right edge still free for text. The page number is placed against it first and then
    // moves it left, so the title gets what remains: in a row 400 wide with a number 20 wide, the
    // number spans 368 to 388 and the title ends at 356.
    int right = width() - 12;
    p.setFont(zarnFont(this, 13, 500));
    if (item_.page >= 1) {
      const QString number = QString::number(item_.page);
      // Measured with the 13 px number font set above; the font for the title is set only after
      // the number is drawn.
      const int w = p.fontMetrics().horizontalAdvance(number);
      p.setPen(c.textTertiary);
      p.drawText(QRect(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, number);
      right -= w + 12;
    }
    p.setFont(zarnFont(this, 14, 400));
    p.setPen(c.textPrimary);
    // Deep nesting can push the indent past the free edge; the width then stays at 0 instead of
    // going negative.
    const QRect titleRect(indent + 28, 0, std::max(0, right - indent - 28), height());
    p.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(item_.title, Qt::ElideRight, titleRect.width()));
  }

private:
  OutlineItem item_;
};

// The dialog's one action, a text button in the brand colour.
class CloseButton : public QAbstractButton {
public:
  explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override {
    // Must be the same font as in paintEvent, or the label would not match the room reserved for
    // it: 16 pixels on each side of the text.
    const QFontMetrics fm(zarnFont(this, 14, 600));
    return QSize(fm.horizontalAdvance(text()) + 32, 40);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    if (underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(c.brandTint);
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    if (hasFocus()) {  // the focus ring
      p.setPen(QPen(c.info, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    p.setFont(zarnFont(this, 14, 600));
    p.setPen(c.brandText);
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

// The modal panel with the title, the list area and the close button. It keeps the callback until
// a row is picked; closing with the button rejects the dialog and calls nothing.
class BookmarksDialog : public DialogFrame {
public:
  BookmarksDialog(QWidget* anyWidgetInWindow, const QList<OutlineItem>& items, std::function<void(int)> goToPage)
      : DialogFrame(anyWidgetInWindow), goToPage_(std::move(goToPage)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 22, 16, 12);
    column->setSpacing(14);
    auto* title = new TextView(l10n().bookmarksTitle(), 20, 600, [](const ZarnColors& c) { return c.textPrimary; });
    title->setObjectName(QStringLiteral("bookmarksTitle"));
    column->addWidget(title);

    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("bookmarksArea"));
    // The fixed size keeps the panel equally large for an empty outline, a short one and one that
    // has to scroll.
    area->setFixedSize(420, 380);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    if (items.isEmpty()) {
      auto* empty = new TextView(l10n().bookmarksEmpty(), 14, 400, [](const ZarnColors& c) { return c.textSecondary; });
      empty->setObjectName(QStringLiteral("bookmarksEmpty"));
      empty->setAlignment(Qt::AlignCenter);
      empty->setWordWrap(true);
      areaLayout->addWidget(empty, 1, Qt::AlignCenter);
    } else {
      auto* scroll = new QScrollArea;
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidgetResizable(true);
      scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      auto* list = new QWidget;
      list->setAutoFillBackground(false);
      // Viewport and list paint no background of their own, so the panel's surface shows behind
      // the rows.
      scroll->viewport()->setAutoFillBackground(false);
      auto* rows = new QVBoxLayout(list);
      rows->setContentsMargins(0, 0, 0, 0);
      rows->setSpacing(0);
      for (const OutlineItem& item : items) {
        auto* row = new BookmarkRow(item, list);
        rows->addWidget(row);
        rows_.append(row);
        // The page is captured by value, so the handler does not depend on the items list, which
        // belongs to the caller.
        connect(row, &QAbstractButton::clicked, this, [this, page = item.page] { pick(page); });
      }
      // The list is stretched to the viewport's height; this takes up the spare space so that a
      // few rows stay together at the top.
      rows->addStretch(1);
      scroll->setWidget(list);
      list->setAutoFillBackground(false);  // the scroll area turns it on
      areaLayout->addWidget(scroll);
    }
    column->addWidget(area);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    close_ = new CloseButton(body);
    close_->setText(l10n().bookmarksClose());
    close_->setObjectName(QStringLiteral("bookmarksClose"));
    connect(close_, &QAbstractButton::clicked, this, [this] { reject(); });
    actions->addWidget(close_);
    column->addLayout(actions);
    setContent(body);
  }

  // Centres the panel in the area, leaving at least 40 pixels at the left and right and 24 above
  // and below. The limit from the area is applied last, so in a narrow window it wins over
  // kMinWidth. The fixed size is used only while no content is set.
  QRect panelGeometry(const QRect& area) const override {
    const QSize hint = content() ? content()->sizeHint() : QSize(468, 480);
    const int w = std::min(std::max(hint.width(), kMinWidth), area.width() - 80);
    const int h = std::min(hint.height(), area.height() - 48);
    return QRect(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
  }

private:
  void pick(int page) {
    if (page < 1) return;
    // Copied out because the dialog deletes itself once closed; after accept the member should no
    // longer be relied on. Closing first also means the dialog is already dismissed when the
    // viewer jumps to the page.
    auto goTo = goToPage_;
    accept();
    if (goTo) goTo(page);
  }

  std::function<void(int)> goToPage_;
  QList<BookmarkRow*> rows_;
  QAbstractButton* close_ = nullptr;
};

}  // namespace

QList<OutlineItem> flattenOutline(const QList<engine::OutlineEntry>& outline) {
  QList<OutlineItem> items;
  flattenInto(outline, 0, items);
  return items;
}

int bookmarkIndent(int depth) { return 8 + 18 * depth; }

QWidget* showBookmarksDialog(QWidget* anyWidgetInWindow, const QList<OutlineItem>& items,
                             std::function<void(int page)> goToPage) {
  auto* dialog = new BookmarksDialog(anyWidgetInWindow, items, std::move(goToPage));
  dialog->setObjectName(QStringLiteral("bookmarksDialog"));
  dialog->open();
  return dialog;
}

}  // namespace zarn
