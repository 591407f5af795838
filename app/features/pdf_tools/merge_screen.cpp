/*
 * Shows the PDFs to be merged as a list of rows that can be dragged and removed, and runs the
 * merge. MergeScreen owns the state (the items, the busy flag and the dragging flag); after
 * changing it, refresh() hands the list a full copy together with callbacks, and MergeList builds
 * its rows anew. User actions come back through those callbacks. Picked, dropped and handed-over
 * files all pass through add(), which counts their pages one after another. merge() then joins the
 * sources, saves the result and clears the busy flag.
 */
#include "features/pdf_tools/merge_screen.h"

#include "core/errors.h"
#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_view.h"
#include "core/widgets/upload_prompt.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_frame.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace zarn {
namespace {

constexpr MaterialIcon kDragHandle{0xe945};
constexpr MaterialIcon kDeleteOutline{0xe92e};
// Marks a drag as one of the rows. The list ignores drags without it, so files dragged over the
// list are left to the widgets around it.
const char* const kRowMime = "application/x-zarn-merge-row";

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

// The drag handle of a row: dragging it carries the row's index.
class RowHandle : public QWidget {
public:
  // The index is fixed for the life of the handle; it stays right because a change of the items
  // replaces the rows along with their handles.
  RowHandle(int index, bool enabled, QWidget* parent) : QWidget(parent), index_(index) {
    setFixedSize(28, 36);
    setEnabled(enabled);
    setCursor(enabled ? Qt::OpenHandCursor : Qt::ArrowCursor);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintMaterialIcon(p, QRectF(rect()), kDragHandle, 22, rc(this).textTertiary);
  }
  // Kept for two uses: the distance that starts a drag, and the point at which the picture is
  // held.
  void mousePressEvent(QMouseEvent* e) override { pressed_ = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    // Small movements during a click must not start a drag.
    if ((e->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance()) return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRowMime), QByteArray::number(index_));
    // Neither object is deleted here: the drag takes over the data, and Qt disposes of the drag
    // once it has ended.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (QWidget* row = parentWidget()) {
      drag->setPixmap(row->grab());
      // The handle's coordinates are mapped to the row, so the picture hangs from the pointer
      // where the row was gripped.
      drag->setHotSpot(mapTo(row, pressed_));
    }
    // Returns only when the drag has ended, so the drop is handled while this method is still
    // running on the handle.
    drag->exec(Qt::MoveAction);
  }

private:
  int index_;
  QPoint pressed_;
};

// The row's place on a small brand-coloured circle.
class RowNumber : public QWidget {
public:
  RowNumber(int number, QWidget* parent) : QWidget(parent), number_(number) { setFixedSize(26, 26); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rc(this).brand);
    p.drawEllipse(QRectF(rect()));
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
  }

private:
  int number_;
};

// One row of the list on the background colour.
class MergeRow : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, rc(this).background);
  }
};

}  // namespace

// Counts the other rows whose centre lies above y, which gives the index the row has after being
// taken out of its old place. With centres 20, 60, 100 and 140, dragging row 0 to y 110 passes
// rows 1 and 2 and gives 2.
int mergeDropIndex(const QList<int>& rowCentres, int from, int y) {
  int index = 0;
  for (int i = 0; i < rowCentres.size(); ++i) {
    if (i != from && rowCentres[i] < y) ++index;
  }
  return index;
}

// --- MergeList ---

MergeList::MergeList(QWidget* parent) : QWidget(parent) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(12, 12, 12, 12);
  layout_->setSpacing(8);
  setAcceptDrops(true);
  // Texts, icons and colours are read while the rows are built, so a change of the interface calls
  // for new rows.
  connect(uiChanges(), &UiChanges::changed, this, [this] { rebuild(); });
  rebuild();
}

// Replaces the options as a whole; even a change of the busy or dragging flag alone builds new
// rows.
void MergeList::setOptions(Options options) {
  options_ = std::move(options);
  rebuild();
}

void MergeList::rebuild() {
  const AppLocalizations& t = l10n();
  const ZarnColors& c = rc(this);
  // Deletion has to wait for the event loop, because rebuild() can be running inside the click of
  // a button that sits on one of these rows. rows_ is emptied at once, so a drop no longer
  // measures the old rows.
  for (QWidget* row : rows_) row->deleteLater();
  rows_.clear();
  if (prompt_) {
    prompt_->deleteLater();
    prompt_ = nullptr;
  }
  if (options_.items.isEmpty()) {
    UploadPrompt::Options prompt;
    prompt.title = t.mergeDropTitle();
    prompt.subtitle = t.mergeDropSubtitle();
    prompt.buttonLabel = t.mergeChooseFiles();
    prompt.accent = QColor::fromRgba(0xFF7A55E0);
    prompt.onTap = [this] {
      // The callback is looked up at the tap, so it is the one set last.
      if (options_.onPick) options_.onPick();
    };
    prompt.disabled = options_.busy;
    prompt_ = new UploadPrompt(prompt, this);
    layout_->addWidget(prompt_);
  }
  for (int i = 0; i < options_.items.size(); ++i) {
    const MergeItem& item = options_.items[i];
    auto* row = new MergeRow(this);
    row->setObjectName(QStringLiteral("merge-row-%1").arg(i));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 8, 8, 8);
    line->setSpacing(10);
    line->addWidget(new RowHandle(i, !options_.busy, row));
    line->addWidget(new RowNumber(i + 1, row));
    line->addWidget(new PdfBadge(38, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new TextView(item.name, 14, 600, primaryText, row);
    name->setMaxLines(1);
    auto* detail = new TextView(t.mergePageCount(item.pageCount) + QStringLiteral(" · ") + formatBytes(item.bytes.size()),
                                12, 400, secondaryText, row);
    detail->setMaxLines(1);
    texts->addWidget(name);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("merge-remove"));
    remove->setAutoRaise(true);
    remove->setIcon(materialQIcon(kDeleteOutline, 20, c.error));
    remove->setToolTip(t.mergeRemove());
    remove->setAccessibleName(t.mergeRemove());
    remove->setEnabled(!options_.busy);
    remove->setCursor(Qt::PointingHandCursor);
    // The row's place is captured as a number, which holds until the next rebuild;
    // MergeScreen::remove checks it against the list again.
    connect(remove, &QToolButton::clicked, this, [this, i] {
      if (options_.onRemove) options_.onRemove(i);
    });
    line->addWidget(remove);
    layout_->addWidget(row);
    rows_.append(row);
  }
  update();
}

void MergeList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
  p.fillPath(path, c.surface);
  // This flag comes from the screen and concerns files being dragged in; moving a row does not set
  // it.
  if (options_.dragging) {
    p.setPen(QPen(c.brand, 2));
    p.drawPath(path);
  }
}

void MergeList::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasFormat(QString::fromLatin1(kRowMime))) e->acceptProposedAction();
  else e->ignore();
}

void MergeList::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasFormat(QString::fromLatin1(kRowMime))) e->acceptProposedAction();
  else e->ignore();
}

void MergeList::dropEvent(QDropEvent* e) {
  if (!e->mimeData()->hasFormat(QString::fromLatin1(kRowMime))) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  // While a merge runs, the drop is accepted but changes nothing.
  if (options_.busy) return;
  bool ok = false;
  const int from = e->mimeData()->data(QString::fromLatin1(kRowMime)).toInt(&ok);
  // The index comes out of the drag's bytes, so it must be a number and fit the rows as they are
  // now.
  if (!ok || from < 0 || from >= rows_.size()) return;
  QList<int> centres;
  for (QWidget* row : rows_) centres.append(row->geometry().center().y());
  const int to = mergeDropIndex(centres, from, e->position().toPoint().y());
  // A row let go between the centres of its neighbours gets its own index back, and nothing is
  // called.
  if (to != from && options_.onReorder) {
    // The rows are rebuilt by the change; leave the drag's own handler first.
    auto reorder = options_.onReorder;
    // The callback is copied because options_ may be replaced before the timer fires; with the
    // list as context, the call is dropped if the list is gone by then.
    QTimer::singleShot(0, this, [reorder, from, to] { reorder(from, to); });
  }
}

// --- MergeScreen ---

MergeScreen::MergeScreen(QWidget* parent) : QWidget(parent) {
  frame_ = std::make_unique<ToolColumns>(
      this, ToolColumns::Options{kActionColumnWidth, QMargins(28, 8, 28, 32), 20, 14, -1});
  QWidget* page = frame_->page();
  mainColumn_ = frame_->mainColumn();

  add_ = new QPushButton;
  add_->setProperty("zarnKind", QStringLiteral("outlined"));
  add_->setObjectName(QStringLiteral("merge-add-pdf"));
  connect(add_, &QPushButton::clicked, this, [this] { pick(); });
  header_ = new ToolHeader(QString(), QString(), QString(), add_, page);
  mainColumn_->addWidget(header_);
  list_ = new MergeList(page);
  mainColumn_->addWidget(list_);

  panel_ = new ToolActionPanel(frame_->actionHolder());
  panel_->setIcon(icons::call_merge);
  frame_->actionColumn()->addWidget(panel_);
  frame_->actionColumn()->addStretch(1);
  auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  mainColumn_->addSpacerItem(spacer);
  frame_->setNarrowAnchor(spacer);

  drop_ = platform::watchFileDrops(this, dragging_, [this] { refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { refresh(); });
  relayout();
  // Comes last, since refresh() writes to the header, the button, the list and the panel, and all
  // of them must exist.
  refresh();
}

MergeScreen::~MergeScreen() = default;

int MergeScreen::totalPages() const {
  int total = 0;
  for (const MergeItem& item : items_) total += item.pageCount;
  return total;
}

void MergeScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  takeToolInputOnce(this, [this](const NamedBytes& handed) {
    const QByteArray bytes = handed.bytes;
    // The bytes are wrapped as a picked file whose reader just returns them, so a handed-over
    // document gets the same page count and error messages as a chosen one.
    add({platform::PickedFile{handed.name, std::nullopt, [bytes] { return bytes; }}});
  });
}

void MergeScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

bool MergeScreen::isWide() const { return frame_->isWide(); }

void MergeScreen::relayout() {
  // Margins and padding are touched only when the frame answers true, which spares the work on
  // other resizes.
  if (!frame_->relayout()) return;
  const bool wide = frame_->isWide();
  frame_->columns()->setContentsMargins(wide ? QMargins(28, 8, 28, 32) : QMargins(16, 8, 16, 32));
  add_->setStyleSheet(wide ? QStringLiteral("padding: 14px 18px;") : QStringLiteral("padding: 10px 12px;"));
}

void MergeScreen::showMessage(const QString& text) { showToolMessage(this, text); }

// Brings all widgets in line with items_, busy_ and dragging_. Whoever changes one of these must
// call it afterwards, as nothing else carries the change to the screen.
void MergeScreen::refresh() {
  const AppLocalizations& t = l10n();
  header_->setTexts(t.mergeTitleA(), t.toolTitlePdf(), t.mergeSubtitle());
  add_->setText(t.mergeAddPdf());
  add_->setIcon(materialQIcon(icons::add, 18, rc(this).textPrimary));
  add_->setEnabled(!busy_);

  MergeList::Options list;
  list.items = items_;
  list.busy = busy_;
  list.dragging = dragging_;
  list.onPick = [this] { pick(); };
  list.onRemove = [this](int i) { remove(i); };
  list.onReorder = [this](int from, int to) { reorder(from, to); };
  list_->setOptions(list);

  const int n = int(items_.size());
  panel_->setStatus(t.mergeStatus(n, totalPages()));
  panel_->setDetail(n < 2 ? std::optional<QString>(t.mergeNeedTwo()) : std::nullopt);
  panel_->setLabel(t.mergeAction(n));
  panel_->setBusy(busy_);
  // Below two files the panel gets an empty function, so there is no action to run; merge() makes
  // the same check itself.
  panel_->setOnPressed(n >= 2 ? std::function<void()>([this] { merge(); }) : std::function<void()>{});
}

namespace {

// The walk over the files being added: one page count at a time, in order.
struct AddWalk {
  QList<platform::PickedFile> files;
  // Held back until the walk ends, so the new rows appear together and in the order of the files.
  QList<MergeItem> added;
  // Index of the next file to take. It moves on before the file is read, so a failing file is
  // passed over and not tried again.
  int next = 0;
};

}  // namespace

QFuture<void> MergeScreen::add(const QList<platform::PickedFile>& files) {
  // The walk lives on the heap because it goes on after add() has returned. If the second of three
  // files fails, its message is shown, and the first and third are appended together at the end.
  auto walk = std::make_shared<AddWalk>();
  walk->files = files;
  // The screen may be destroyed between two steps; the pointer then reads as null.
  QPointer<MergeScreen> self(this);
  // Each step reads one file's page count and starts the next; the last one appends.
  std::shared_ptr<std::function<QFuture<void>()>> step = std::make_shared<std::function<QFuture<void>()>>();
  *step = [self, walk, step]() -> QFuture<void> {
    if (!self) return QtFuture::makeReadyFuture();
    if (walk->next >= walk->files.size()) {
      if (!walk->added.isEmpty()) {
        self->items_.append(walk->added);
        self->refresh();
      }
      *step = nullptr;  // break the cycle
      // Clearing the function has destroyed the lambda's captures, so self, walk and step must not
      // be used from here on.
      return QtFuture::makeReadyFuture();
    }
    const platform::PickedFile file = walk->files[walk->next++];
    QByteArray bytes;
    QFuture<int> counting;
    try {
      bytes = file.readBytes();
      counting = pdf::readPageCount(pdf::PdfSource{file.name, bytes});
    } catch (...) {
      // The failure costs only this file: it is reported, and the walk goes straight on to the
      // next.
      self->showMessage(toolFailureMessage(l10n(), std::current_exception()));
      return (*step)();
    }
    // Each continuation returns the future of the next step, and unwrap() flattens the chain, so
    // the future of add() finishes only after the last file.
    return onUi(self.data(), counting)
        .then(self.data(),
              [self, walk, step, file, bytes](QFuture<int> done) -> QFuture<void> {
                try {
                  // result() throws the failure of the count again, so a PDF that cannot be opened
                  // ends in the message below instead of in the list.
                  walk->added.append(MergeItem{file.name, bytes, done.result()});
                } catch (...) {
                  if (self) self->showMessage(toolFailureMessage(l10n(), std::current_exception()));
                }
                return (*step)();
              })
        .unwrap();
  };
  return (*step)();
}

QFuture<void> MergeScreen::pick() {
  QFuture<QList<platform::PickedFile>> picking;
  try {
    picking = ToolFilePicker::pickFiles(platform::FileType::custom, {QStringLiteral("pdf")});
  } catch (...) {
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  return picking
      .then(this,
            [this](QFuture<QList<platform::PickedFile>> done) -> QFuture<void> {
              // Picking can fail in two ways: the call itself throws, which is handled above, or
              // the future carries the failure and result() throws it here.
              try {
                const QList<platform::PickedFile> files = done.result();
                // An empty choice ends without a message.
                if (files.isEmpty()) return QtFuture::makeReadyFuture();
                return add(files);
              } catch (...) {
                showMessage(toolFailureMessage(l10n(), std::current_exception()));
                return QtFuture::makeReadyFuture();
              }
            })
      .unwrap();
}

void MergeScreen::dropFiles(const QStringList& paths) {
  // The drop ends the drag, so the list's outline has to go even if none of the files is taken.
  dragging_ = false;
  refresh();
  QList<platform::PickedFile> files;
  for (const QString& path : paths) {
    // Only the last part of the path counts, in either case: "/docs/Report.PDF" is taken. Other
    // files are left out without a message.
    if (!path.section(QLatin1Char('/'), -1).toLower().endsWith(QStringLiteral(".pdf"))) continue;
    files.append(platform::pickedFileAt(path));
  }
  if (!files.isEmpty()) add(files);
}

void MergeScreen::reorder(int from, int to) {
  // Needed although the drop has checked it too: the move arrives through a timer, and a merge may
  // have started in between.
  if (busy_) return;
  moveListItem(items_, from, to);
  refresh();
}

void MergeScreen::remove(int index) {
  // The index dates from when the row was built, so it is checked against the present list.
  if (busy_ || index < 0 || index >= items_.size()) return;
  items_.removeAt(index);
  refresh();
}

QFuture<void> MergeScreen::merge() {
  if (items_.size() < 2 || busy_) return QtFuture::makeReadyFuture();
  QList<pdf::PdfSource> sources;
  // The merge works on this copy, so files added during the run appear in the list but not in the
  // result.
  for (const MergeItem& item : items_) sources.append(pdf::PdfSource{item.name, item.bytes});
  // The name is taken now: rows changed during the run do not rename the result.
  const QString name = toolOutputName(items_.first().name, QStringLiteral("_unido"));
  // Set before the work starts, so that refresh() locks the rows and buttons and a second call
  // returns at once.
  busy_ = true;
  refresh();
  // The common end of the run, with a null pointer for success. It is copied into the last
  // continuation, because merge() has returned long before that one runs.
  auto finish = [this](const std::exception_ptr& failure) {
    busy_ = false;
    refresh();
    if (failure) showMessage(toolFailureMessage(l10n(), failure));
  };
  QFuture<pdf::MergeOutput> merging;
  try {
    merging = pdf::mergePdfs(sources);
  } catch (...) {
    finish(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  // Carries the page count from the first continuation to the last, which receives only the
  // outcome of the save.
  auto pages = std::make_shared<int>(0);
  return onUi(this, merging)
      .then(this,
            [name, pages](QFuture<pdf::MergeOutput> done) {
              // If the merge failed, result() throws here; nothing is saved, and the exception
              // travels through unwrap() to the last continuation, which reports it.
              const pdf::MergeOutput output = done.result();
              *pages = output.pageCount;
              return saveFiles({NamedBytes{name, output.bytes}});
            })
      .unwrap()
      .then(this, [this, finish, pages](QFuture<SaveOutcome> done) {
        try {
          const SaveOutcome outcome = done.result();
          // A count of 0 without an exception means that nothing was written; the run then ends
          // without a message.
          if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, l10n().mergeSaved(*pages)));
          finish(nullptr);
        } catch (...) {
          finish(std::current_exception());
        }
      });
}

}  // namespace zarn
