/*
 * Covers its parent widget with a menu built once from the callbacks and document facts given to
 * the constructor. The constructor makes the column of entries first, then both panes, and only
 * then selects a pane and fills the recent list, since those steps use the widgets made before.
 * Entries that stand for viewer actions go through runAndClose, which closes the menu before it
 * runs the callback; Back and the two pane entries act directly. The recent list is rebuilt from
 * the shared notifier whenever that changes or the search text does, while the properties stay as
 * they were at construction.
 */
#include "features/viewer/file_menu/file_menu_overlay.h"

#include "core/files/formatting.h"
#include "core/state/scope.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/recents/recent_file.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/desktop/desk_controls.h"
#include "features/viewer/file_actions/file_rules.h"
#include "features/viewer/viewer_controls.h"
#include "l10n/app_localizations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zarn {

namespace {

// One entry of the brand-coloured column: white icon and text.
class MenuEntry : public QAbstractButton {
public:
  // The label is kept as the button's text because entry() finds entries by it and paintEvent
  // draws it. WA_Hover brings a repaint when the pointer enters or leaves, which the underMouse()
  // test in paintEvent relies on.
  MenuEntry(const char* icon, const QString& label, QWidget* parent) : QAbstractButton(parent), icon_(viewerIcon(icon)) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(40);
  }
  void setHighlighted(bool on) {
    highlighted_ = on;
    update();
  }
  bool isHighlighted() const { return highlighted_; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so it fades icon and label together.
    if (!isEnabled()) p.setOpacity(0.4);
    const QRectF r = QRectF(rect()).adjusted(8, 2, -8, -2);
    p.setPen(Qt::NoPen);
    // The highlight of the current pane wins over the hover fill, so the two never add up to a
    // brighter one.
    if (highlighted_) {
      p.setBrush(QColor(255, 255, 255, qRound(255 * 0.16)));
      p.drawRoundedRect(r, 10, 10);
    } else if (isEnabled() && underMouse()) {
      p.setBrush(QColor(255, 255, 255, qRound(255 * 0.08)));
      p.drawRoundedRect(r, 10, 10);
    }
    if (hasFocus()) paintFocusRing(p, r, 10, QColor(255, 255, 255));
    paintMaterialIcon(p, QRectF(22, 0, 20, height()), icon_, 20, Qt::white);
    p.setFont(zarnFont(this, 14, highlighted_ ? 600 : 400));
    p.setPen(Qt::white);
    // The icon takes x from 22 to 42; the label starts at 56 and ends 8 pixels before the right
    // edge.
    p.drawText(QRectF(56, 0, width() - 64, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }

private:
  MaterialIcon icon_;
  bool highlighted_ = false;
};

// A row of the recent list: PDF badge, name and path, and the size at the right.
class RecentRow : public QAbstractButton {
public:
  RecentRow(const RecentFile& file, QWidget* parent) : QAbstractButton(parent), file_(file) {
    setText(file.name);
    setAccessibleName(file.name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(56);
  }
  const RecentFile& file() const { return file_; }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) p.fillRect(rect(), c.mutedFill);
    if (hasFocus()) paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), 8, c.info);
    p.setPen(c.border);
    p.drawLine(0, height() - 1, width(), height() - 1);
    PdfBadge::paintBadge(p, QRectF(12, (height() - 28) / 2.0, 28, 28), c.brand);
    // The size is measured first because name and path get the width it leaves. In a row 600 wide
    // with a size text of 40, they get 600 - 52 - 40 - 28 = 480 and end at 532, 16 pixels before
    // the size at 548.
    const QString size = formatBytes(file_.size);
    p.setFont(zarnFont(this, 12));
    const int sw = p.fontMetrics().horizontalAdvance(size);
    p.setPen(c.textSecondary);
    p.drawText(QRect(width() - 12 - sw, 0, sw, height()), Qt::AlignVCenter | Qt::AlignRight, size);
    const int x = 52;
    const int w = std::max(0, width() - x - sw - 28);
    p.setFont(zarnFont(this, 14, 500));
    p.setPen(c.textPrimary);
    p.drawText(QRect(x, 8, w, 22), Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(file_.name, Qt::ElideRight, w));
    p.setFont(zarnFont(this, 11.5));
    p.setPen(c.textSecondary);
    // The path loses its middle instead of its end, so both the start of the path and the file
    // name remain readable.
    p.drawText(QRect(x, 30, w, 18), Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(file_.path, Qt::ElideMiddle, w));
  }

private:
  RecentFile file_;
};

QWidget* separator(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, QColor(255, 255, 255, 56));
  line->setPalette(palette);
  line->setContentsMargins(16, 0, 16, 0);
  return line;
}

}  // namespace

// The parent must not be null, since the brand colour is read through it, although the end of the
// constructor tests it again.
FileMenuOverlay::FileMenuOverlay(QWidget* parent, FileMenuActions actions, DocumentInfo info,
                                 std::function<void()> onClose, Pane pane)
    : QWidget(parent), actions_(std::move(actions)), info_(std::move(info)), onClose_(std::move(onClose)), pane_(pane) {
  setObjectName(QStringLiteral("file-menu"));
  setAttribute(Qt::WA_StyledBackground, false);
  setFocusPolicy(Qt::StrongFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* column = new QWidget(this);
  column->setObjectName(QStringLiteral("file-menu-column"));
  column->setFixedWidth(250);
  column->setAutoFillBackground(true);
  QPalette brand = column->palette();
  brand.setColor(QPalette::Window, rc(parent).brand);
  column->setPalette(brand);
  auto* entries = new QVBoxLayout(column);
  entries->setContentsMargins(0, 12, 0, 12);
  entries->setSpacing(2);

  const AppLocalizations& t = l10n();
  // Makes one entry and appends it to entries_. An empty action leaves the entry visible but
  // disabled and unconnected. With `callback` true the click goes through runAndClose; with false
  // the action runs alone and the menu stays open unless the action closes it.
  auto add = [&](const char* icon, const QString& label, std::function<void()> action, bool callback = true) {
    auto* e = new MenuEntry(icon, label, column);
    e->setObjectName(QStringLiteral("file-menu-entry"));
    e->setEnabled(bool(action));
    if (action) {
      if (callback)
        connect(e, &QAbstractButton::clicked, this, [this, action] { runAndClose(action); });
      else
        connect(e, &QAbstractButton::clicked, this, [action] { action(); });
    }
    entries->addWidget(e);
    entries_.append(e);
    return e;
  };
  auto sep = [&] { entries->addSpacing(4), entries->addWidget(separator(column)), entries->addSpacing(4); };
  // Passes false because the action is itself the closing: runAndClose would call onClose_ a
  // second time.
  add("arrow_back", t.fileMenuBack(), [this] { if (onClose_) onClose_(); }, false);
  sep();
  // Kept in a member so that showPane can move the highlight between this entry and the properties
  // entry.
  openEntry_ = add("folder_open", t.deskOpenPdf(), [this] { showPane(Pane::open); }, false);
  add("note_add", t.fileMenuNewDocument(), actions_.newDocument);
  sep();
  add("save", t.viewerSaveAs(), actions_.saveAs);
  add("print", t.viewerPrint(), actions_.print);
  add("upload", t.deskExport(), actions_.exportDocument);
  add("ios_share", t.deskShare(), actions_.share ? std::function<void()>([this] { actions_.share(nullptr); }) : nullptr);
  add("restore", t.fileMenuRevert(), actions_.revert);
  sep();
  propertiesEntry_ = add("info", t.deskDocumentProperties(), [this] { showPane(Pane::properties); }, false);
  sep();
  add("drive_file_rename_outline", t.fileMenuRename(), actions_.rename);
  add("drive_file_move", t.fileMenuMove(), actions_.move);
  add("delete", t.fileMenuDelete(), actions_.remove);
  sep();
  add("close", t.viewerClose(), actions_.close);
  add("tab_unselected", t.fileMenuCloseAll(), actions_.closeAll);
  sep();
  add("settings", t.deskPreferences(), actions_.preferences);
  sep();
  add("power_settings_new", t.fileMenuExit(), actions_.exit);
  entries->addStretch(1);
  row->addWidget(column);

  auto* right = new QWidget(this);
  panes_ = new QStackedLayout(right);
  openPane_ = buildOpenPane();
  propertiesPane_ = buildPropertiesPane();
  panes_->addWidget(openPane_);
  panes_->addWidget(propertiesPane_);
  row->addWidget(right, 1);
  // Needs the stacked layout with both panes and both highlighted entries, so it comes after all
  // of them.
  showPane(pane);

  // The list follows the recent files while the menu is shown.
  auto& recents = read(recentFilesProvider);
  // With `this` as the context the connection ends with the overlay, so a later change of the
  // recent files does not call into a deleted menu.
  connect(&recents, &RecentFilesNotifier::changed, this, [this] { rebuildRecents(); });
  rebuildRecents();
  if (parent) {
    // The overlay is not in a layout of its parent: it takes the parent's size once here and
    // follows later resizes through eventFilter.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
  }
}

QWidget* FileMenuOverlay::buildOpenPane() {
  const AppLocalizations& t = l10n();
  auto* pane = new QWidget;
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(40, 32, 40, 24);
  column->setSpacing(14);
  auto* head = new QHBoxLayout;
  head->addWidget(new TextView(t.deskOpenPdf(), 24, 700, [](const ZarnColors& c) { return c.textPrimary; }, pane), 1);
  auto* browse = new FilledButton(t.fileMenuBrowse(), [this] { runAndClose(actions_.open); }, pane);
  browse->setButtonIcon(viewerIcon("folder"));
  browse->setObjectName(QStringLiteral("file-menu-browse"));
  // Without an open callback the button stays in place but cannot be clicked.
  browse->setEnabled(bool(actions_.open));
  browse_ = browse;
  head->addWidget(browse);
  column->addLayout(head);
  column->addWidget(new TextView(t.fileMenuRecentFiles(), 16, 600, [](const ZarnColors& c) { return c.textPrimary; }, pane));
  search_ = new QLineEdit(pane);
  search_->setObjectName(QStringLiteral("file-menu-search"));
  search_->setPlaceholderText(t.fileMenuFindInRecents());
  search_->addAction(materialQIcon(viewerIcon("search"), 18, rc(this).textSecondary), QLineEdit::LeadingPosition);
  search_->setFont(zarnFont(this, 14));
  search_->setFixedHeight(40);
  const ZarnColors& c = rc(this);
  search_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                                        " padding: 0 8px; } QLineEdit:focus { border: 2px solid %4; }")
                             .arg(c.surface.name(), c.textPrimary.name(), c.border.name(), c.info.name()));
  // The list is filtered anew after each change of the text, including a change made by code.
  connect(search_, &QLineEdit::textChanged, this, [this] { rebuildRecents(); });
  column->addWidget(search_);
  recentScroll_ = new QScrollArea(pane);
  preparePageScroll(recentScroll_);
  recentScroll_->setStyleSheet(deskScrollBarStyle(rc(this)));
  // The list and the empty text both have stretch 1. rebuildRecents shows exactly one of them, and
  // that one fills the rest of the pane.
  column->addWidget(recentScroll_, 1);
  empty_ = new TextView(t.fileMenuNoRecents(), 13, 400, [](const ZarnColors& c) { return c.textSecondary; }, pane);
  empty_->setObjectName(QStringLiteral("file-menu-empty"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  column->addWidget(empty_, 1);
  return pane;
}

QWidget* FileMenuOverlay::buildPropertiesPane() {
  const AppLocalizations& t = l10n();
  auto* pane = new QWidget;
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(40, 32, 40, 24);
  column->setSpacing(12);
  column->addWidget(new TextView(t.deskDocumentProperties(), 24, 700, [](const ZarnColors& c) { return c.textPrimary; }, pane));
  column->addSpacing(6);
  // Collects label and value pairs first and builds the rows from them, so properties() returns
  // just what the pane shows. An optional fact that is absent gets no row at all: a document
  // without path, size, date and page size shows only its name and page count.
  properties_.clear();
  properties_.append({t.deskPropName(), info_.name});
  if (info_.path) properties_.append({t.deskPropLocation(), *info_.path});
  properties_.append({t.deskPropPages(), QString::number(info_.pages)});
  if (info_.pageSize) properties_.append({t.deskPropPageSize(), *info_.pageSize});
  if (info_.size) properties_.append({t.deskPropFileSize(), formatBytes(*info_.size)});
  if (info_.modified) properties_.append({t.deskPropModified(), modifiedStamp(*info_.modified)});
  for (const auto& [label, value] : properties_) {
    auto* row = new QHBoxLayout;
    auto* l = new TextView(label, 12.5, 400, [](const ZarnColors& c) { return c.textSecondary; }, pane);
    l->setFixedWidth(170);
    row->addWidget(l, 0, Qt::AlignTop);
    auto* v = new QLabel(value, pane);
    v->setObjectName(QStringLiteral("file-menu-property"));
    // Lets the user select and copy a value, such as the path.
    v->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    v->setWordWrap(true);
    v->setFont(zarnFont(this, 14));
    QPalette palette = v->palette();
    palette.setColor(QPalette::WindowText, rc(this).textPrimary);
    v->setPalette(palette);
    row->addWidget(v, 1);
    column->addLayout(row);
  }
  column->addStretch(1);
  return pane;
}

QList<std::pair<QString, QString>> FileMenuOverlay::properties() const { return properties_; }

// Replaces the whole list instead of patching it. rows_ is emptied first because its pointers
// belong to the old list, which is about to go.
void FileMenuOverlay::rebuildRecents() {
  rows_.clear();
  // takeWidget hands the old list over to the caller, so it has to be deleted here. The delete is
  // deferred, so a rebuild started from a handler of one of its rows does not destroy that row in
  // the middle of the call.
  if (QWidget* old = recentScroll_->takeWidget()) old->deleteLater();
  const QList<RecentFile> files = filterRecentFiles(read(recentFilesProvider).state(), search_->text());
  empty_->setVisible(files.isEmpty());
  recentScroll_->setVisible(!files.isEmpty());
  // No list widget is made for an empty result; the scroll area stays hidden and empty until the
  // next rebuild finds files.
  if (files.isEmpty()) return;
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  for (const RecentFile& file : files) {
    auto* row = new RecentRow(file, list);
    row->setObjectName(QStringLiteral("file-menu-recent"));
    // The path is captured by value because `files` ends with this function while the row lives
    // on.
    connect(row, &QAbstractButton::clicked, this, [this, path = file.path] {
      if (!actions_.openRecent) return;
      // The callback is copied into the new action, so it can run after the menu and this row have
      // been closed.
      auto open = actions_.openRecent;
      runAndClose([open, path] { open(path); });
    });
    rows->addWidget(row);
    rows_.append(row);
  }
  rows->addStretch(1);
  // The list is complete, with its layout, before the scroll area takes it over and becomes its
  // owner.
  recentScroll_->setWidget(list);
  // Comes after setWidget, which turns the fill on; before it, the call would have no lasting
  // effect.
  list->setAutoFillBackground(false);
}

// Switches the page and both highlights together, so pane(), the visible pane and the column
// agree. The casts hold because both entries were made by the constructor's `add` as MenuEntry.
void FileMenuOverlay::showPane(Pane pane) {
  pane_ = pane;
  panes_->setCurrentWidget(pane == Pane::open ? openPane_ : propertiesPane_);
  static_cast<MenuEntry*>(openEntry_)->setHighlighted(pane == Pane::open);
  static_cast<MenuEntry*>(propertiesEntry_)->setHighlighted(pane == Pane::properties);
}

// Compares with the translated text as shown, so a lookup must use the label of the current
// language; the first match wins.
QAbstractButton* FileMenuOverlay::entry(const QString& label) const {
  for (QAbstractButton* e : entries_)
    if (e->text() == label) return e;
  return nullptr;
}

void FileMenuOverlay::runAndClose(const std::function<void()>& action) {
  // Both functions are copied before anything is called. `action` can refer to a member, as it
  // does for the browse button, and onClose_ is a member too, so after close() neither could be
  // read from here.
  const auto run = action;
  const auto close = onClose_;
  if (close) close();  // the menu may be gone after this
  if (run) run();
}

void FileMenuOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), rc(this).background);
}

bool FileMenuOverlay::eventFilter(QObject* watched, QEvent* event) {
  // Only watches the parent: the event goes on to the parent as usual.
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void FileMenuOverlay::keyPressEvent(QKeyEvent* event) {
  // Also reached from a focused child that leaves Escape unhandled. Without onClose_ the key goes
  // to the base class like other keys.
  if (event->key() == Qt::Key_Escape && onClose_) {
    onClose_();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zarn
