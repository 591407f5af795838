/*
 * Lays native input widgets over the form fields of a page and keeps them in step with a
 * FormSession, which holds the values. updateFormOverlays finds or creates one view per fillable
 * field, places it and calls rebind, which reads the field's current state. User input goes the
 * other way: a view passes the change and its field position to the session, and calls onChanged
 * only when the session reports a real change. The views look their field up through the binding
 * instead of keeping a copy, so a missing session or field leaves them empty and inactive.
 */
#include "features/viewer/forms/form_field_views.h"

#include "core/widgets/material_icons.h"
#include "core/widgets/text_style.h"
#include "features/viewer/forms/form_view_rules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace zarn {

namespace {

// The inputs draw their own blue cursor and hide passwords behind bullets.
class FieldInputStyle : public QProxyStyle {
public:
  // A width of 0 hides Qt's own cursor, which would otherwise show beside the one that the two
  // editor classes below paint.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QStyle* fieldInputStyle() {
  // One style serves all inputs. setStyle does not take ownership, so the style is made a child of
  // the application and goes with it.
  static FieldInputStyle* style = [] {
    auto* s = new FieldInputStyle();
    s->setParent(qApp);
    return s;
  }();
  return style;
}

void setInk(QWidget* w) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Text, form_colors::ink);
  palette.setColor(QPalette::WindowText, form_colors::ink);
  palette.setColor(QPalette::ButtonText, form_colors::ink);
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Window, Qt::transparent);
  palette.setColor(QPalette::Highlight, form_colors::border);
  palette.setColor(QPalette::HighlightedText, form_colors::ink);
  w->setPalette(palette);
}

void paintFieldBox(QPainter& p, const QRectF& r, double borderWidth, bool round) {
  p.setRenderHint(QPainter::Antialiasing);
  const double inset = borderWidth / 2;
  // A pen draws half its width to either side of the path. Moving the box in by that half keeps
  // the border inside the field: a border 2 wide is inset by 1 and covers 0 to 2.
  const QRectF box = r.adjusted(inset, inset, -inset, -inset);
  p.setPen(QPen(form_colors::border, borderWidth));
  p.setBrush(form_colors::fill);
  if (round)
    p.drawEllipse(box);
  else
    p.drawRect(box);
}

void paintCursor(QPainter& p, const QRect& cursorRect) {
  QRectF r(cursorRect);
  // Takes place and height from Qt's cursor rectangle but a width of its own, since that rectangle
  // follows the hidden cursor.
  r.setWidth(1.5);
  p.fillRect(r, form_colors::cursor);
}

// The line edit and text edit of a text field, painting the blue cursor themselves.
class FieldLineEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

protected:
  // The base class paints first, so the cursor lies over the text. It shows steadily while the
  // input has focus, without blinking.
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    if (!hasFocus() || isReadOnly()) return;
    QPainter p(this);
    paintCursor(p, cursorRect());
  }
};

class FieldTextEdit : public QPlainTextEdit {
public:
  using QPlainTextEdit::QPlainTextEdit;

protected:
  void paintEvent(QPaintEvent* e) override {
    QPlainTextEdit::paintEvent(e);
    if (!hasFocus() || isReadOnly()) return;
    // A scrolling editor paints on its viewport, and cursorRect() is in viewport coordinates too.
    QPainter p(viewport());
    paintCursor(p, cursorRect());
  }
};

// Removes a view later (it may be inside its own handler now) and at once from lookups.
void retire(QWidget* view) {
  if (!view) return;
  // Without its name the view is no longer found by key, so a replacement can take that name in
  // the same pass, and the clean-up loop of updateFormOverlays does not pick it up again.
  view->setObjectName(QString());
  view->hide();
  view->deleteLater();
}

// The app's sheet pads and rounds every text input; a field's input fills its field
// box exactly, so its letters have the whole height at any zoom.
// Its ink is the form's own dark blue in both themes.
const QString kBareInput =
    QStringLiteral("QLineEdit,QPlainTextEdit{background:transparent;border:none;border-radius:0;padding:0;margin:0;"
                   "color:%1;selection-background-color:%2;selection-color:%1;}")
        .arg(form_colors::ink.name(), form_colors::border.name());

// Sets the line spacing for the whole text. A change of format makes the editor emit textChanged
// as well, so callers set pulling_ around it.
void applyLineHeight(QPlainTextEdit* edit) {
  QTextCursor cursor(edit->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  // Proportional heights are given in percent, hence the factor 100.
  format.setLineHeight(kTextLineHeight * 100, QTextBlockFormat::ProportionalHeight);
  cursor.mergeBlockFormat(format);
}

}  // namespace

// Gives null without a session or for a position outside the field list, so callers test the
// result each time.
const PdfFormField* FormFieldBinding::field() const {
  if (!session || position < 0 || position >= session->fields().size()) return nullptr;
  return &session->fields()[position];
}

// ---------------------------------------------------------------------------
// Text fields

FormTextFieldView::FormTextFieldView(const FormFieldBinding& binding, QWidget* parent) : QWidget(parent) {
  const PdfFormField* field = binding.field();
  // Decides once which of the two editors exists; the other pointer stays null. A field that
  // changes between one and several lines needs a new view, which updateFormOverlays makes.
  multiline_ = field && field->multiline;
  if (multiline_) {
    area_ = new FieldTextEdit(this);
    area_->setStyle(fieldInputStyle());
    area_->setStyleSheet(kBareInput);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next field, as in a single line, instead of typing a tab.
    area_->setTabChangesFocus(true);
    area_->document()->setDocumentMargin(0);
    area_->viewport()->setAutoFillBackground(false);
    setInk(area_);
    setInk(area_->viewport());
    // This signal also fires when the code sets the text or its format, so pulling_ tells those
    // cases from typing.
    connect(area_, &QPlainTextEdit::textChanged, this, [this] {
      if (!pulling_) edited(area_->toPlainText());
    });
  } else {
    line_ = new FieldLineEdit(this);
    line_->setStyle(fieldInputStyle());
    line_->setStyleSheet(kBareInput);
    line_->setTextMargins(0, 0, 0, 0);
    line_->setFrame(false);
    line_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line_->setAttribute(Qt::WA_MacShowFocusRect, false);
    setInk(line_);
    if (field && field->password) {
      line_->setEchoMode(QLineEdit::Password);
      line_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    // textEdited fires only for the user's edits, not for setText, so no pulling_ test is needed
    // here.
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
  }
  // Focus given to the view goes straight to the editor inside it.
  setFocusProxy(multiline_ ? static_cast<QWidget*>(area_) : line_);
  rebind(binding);
}

void FormTextFieldView::rebind(const FormFieldBinding& binding) {
  binding_ = binding;
  const PdfFormField* field = binding_.field();
  FormTextController* controller = field ? binding_.session->controller(*field) : nullptr;
  // Rebinding happens at every overlay update, so the connection changes only when the controller
  // does. Connecting each time would pile up calls to pullText, and keeping the old connection
  // would let another field's edits trigger it.
  if (controller != controller_) {
    if (controller_) disconnect(controller_, nullptr, this, nullptr);
    controller_ = controller;
    if (controller_)
      connect(controller_, &FormTextController::textChanged, this, [this] { pullText(); });
  }
  const QFont font = zarnFont(fontSize());
  if (line_) line_->setFont(font);
  if (area_) {
    area_->setFont(font);
    area_->document()->setDefaultFont(font);
  }
  pullText();
  layoutEditor();
  update();
}

double FormTextFieldView::fontSize() const {
  return textFieldFontSize(multiline_, binding_.scale, height());
}

QString FormTextFieldView::text() const { return line_ ? line_->text() : area_->toPlainText(); }

// Brings the controller's text into the editor. Equal text returns early, because setting it again
// would move the cursor and drop the selection in the middle of typing.
void FormTextFieldView::pullText() {
  const QString wanted = controller_ ? controller_->text() : QString();
  if (text() == wanted) return;
  pulling_ = true;
  if (line_) {
    line_->setText(wanted);
  } else {
    area_->setPlainText(wanted);
    // setPlainText starts from a fresh document text, so the line height has to be applied again.
    applyLineHeight(area_);
  }
  pulling_ = false;
}

void FormTextFieldView::edited(const QString& text) {
  if (!binding_.session || !binding_.field()) return;
  // New text may come without the line height, so it is applied after each edit. pulling_ keeps
  // the signal this causes from calling edited() again.
  if (area_) {
    pulling_ = true;
    applyLineHeight(area_);
    pulling_ = false;
  }
  // The controller's echo finds the same text and leaves the input alone.
  if (binding_.session->editText(binding_.position, text) && binding_.onChanged) binding_.onChanged();
}

void FormTextFieldView::layoutEditor() {
  const double side = textFieldSidePadding(binding_.scale);
  const double top = textFieldTopPadding(multiline_, binding_.scale);
  const QRect inner = QRectF(side, top, width() - 2 * side, height() - 2 * top).toAlignedRect();
  QWidget* editor = line_ ? static_cast<QWidget*>(line_) : area_;
  // In a very small field the padding can use up all the room: a width of 6 with 4 on either side
  // leaves -2. The editor then takes the whole field.
  editor->setGeometry(inner.adjusted(0, 0, 0, 0).isValid() ? inner : rect());
  const QFont font = zarnFont(fontSize());
  // The font size depends on the height, so a resize can change it; an equal font is not set
  // again.
  if (line_ && line_->font() != font) line_->setFont(font);
  if (area_ && area_->font() != font) {
    area_->setFont(font);
    area_->document()->setDefaultFont(font);
  }
}

void FormTextFieldView::resizeEvent(QResizeEvent*) { layoutEditor(); }

void FormTextFieldView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The editor above is transparent, so this box shows through as its background.
  paintFieldBox(p, rect(), kTextBorderWidth, false);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

FormButtonView::FormButtonView(const FormFieldBinding& binding, QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // The button is not made checkable: the checked state lives in the session's field, and a click
  // only asks the session to change it.
  connect(this, &QAbstractButton::clicked, this, [this] { tapped(); });
  rebind(binding);
}

void FormButtonView::rebind(const FormFieldBinding& binding) {
  binding_ = binding;
  if (const PdfFormField* field = binding_.field()) setAccessibleName(field->name);
  update();
}

bool FormButtonView::isRadio() const {
  const PdfFormField* field = binding_.field();
  return field && field->type == PdfFormFieldType::radio;
}

bool FormButtonView::isShownChecked() const {
  const PdfFormField* field = binding_.field();
  return field && field->checked;
}

void FormButtonView::tapped() {
  if (!binding_.session) return;
  // Choosing a radio button and toggling a check box are separate requests, since a radio choice
  // concerns its group as well.
  const bool changed = isRadio() ? binding_.session->chooseRadio(binding_.position)
                                 : binding_.session->toggleCheckbox(binding_.position);
  update();
  if (changed && binding_.onChanged) binding_.onChanged();
}

void FormButtonView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r = rect();
  const PdfFormField* field = binding_.field();
  if (field && field->hasOwnLook()) {
    // The document's own picture of the state, with the highlighting as an outline only.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Picks one of two ready pictures and stretches it to the field, so no dot or check mark is
    // drawn on top.
    p.drawImage(r, isShownChecked() ? field->checkedLook : field->uncheckedLook);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = kButtonBorderWidth / 2;
    p.setPen(QPen(form_colors::border, kButtonBorderWidth));
    p.setBrush(Qt::NoBrush);
    const QRectF box = r.adjusted(inset, inset, -inset, -inset);
    if (isRadio())
      p.drawEllipse(box);
    else
      p.drawRect(box);
    return;
  }
  paintFieldBox(p, r, kButtonBorderWidth, isRadio());
  if (!isShownChecked()) return;
  p.setPen(Qt::NoPen);
  p.setBrush(form_colors::ink);
  if (isRadio()) {
    // Half the field's width and height, centred: a 12 by 12 field gets a 6 by 6 dot starting at
    // 3.
    const QRectF dot(r.center().x() - r.width() / 4, r.center().y() - r.height() / 4, r.width() / 2, r.height() / 2);
    p.drawEllipse(dot);
    return;
  }
  // A check mark of the field's height (at least 8), fitted into the box.
  const double size = checkMarkSize(r.height(), r.width(), r.height());
  const QRectF box(r.center().x() - size / 2, r.center().y() - size / 2, size, size);
  QPainterPath mark;
  // The three points are fractions of the square. With a size of 10 they lie at (2, 5.3), (4.1,
  // 7.3) and (8.1, 2.9), and the pen is 1.2 wide; small marks keep a pen of at least 1.
  mark.moveTo(box.left() + 0.2 * size, box.top() + 0.53 * size);
  mark.lineTo(box.left() + 0.41 * size, box.top() + 0.73 * size);
  mark.lineTo(box.left() + 0.81 * size, box.top() + 0.29 * size);
  QPen pen(form_colors::ink, std::max(1.0, 0.12 * size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(mark);
}

// ---------------------------------------------------------------------------
// Drop-downs

FormDropDownView::FormDropDownView(const FormFieldBinding& binding, QWidget* parent) : QComboBox(parent) {
  setFrame(false);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // Together with the minimum length of 1, this keeps long options from widening the size hint.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(1);
  // activated fires for the user's choice, not when rebind sets the index.
  connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
  rebind(binding);
}

void FormDropDownView::rebind(const FormFieldBinding& binding) {
  binding_ = binding;
  const PdfFormField* field = binding_.field();
  const QStringList options = field ? field->options : QStringList();
  pulling_ = true;
  QStringList shown;
  for (int i = 0; i < count(); ++i) shown.append(itemText(i));
  // The items are replaced only when the labels differ, so an ordinary rebind does not empty a
  // list the user may have open.
  if (shown != options) {
    clear();
    addItems(options);
  }
  // The value shows as selected only when it is one of the labels.
  setCurrentIndex(field ? int(options.indexOf(field->value)) : -1);
  pulling_ = false;
  setFont(zarnFont(dropDownFontSize(height())));
  // The field's own text shrinks with the zoom, but the opened list keeps a size of at least 12.
  if (view()) view()->setFont(zarnFont(std::max(12.0, dropDownFontSize(height()))));
  if (field) setAccessibleName(field->name);
  update();
}

void FormDropDownView::chosen(int index) {
  if (pulling_ || !binding_.session || index < 0) return;
  // The session is given the label, not the index, so two options with equal labels are the same
  // choice.
  const bool changed = binding_.session->chooseOption(binding_.position, itemText(index));
  if (changed && binding_.onChanged) binding_.onChanged();
}

void FormDropDownView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r = rect();
  paintFieldBox(p, r, kDropDownBorderWidth, false);
  const double h = r.height();
  const double pad = dropDownSidePadding(binding_.scale);
  const double arrow = dropDownArrowSize(h);
  const QRectF arrowRect(r.right() - pad - arrow, r.center().y() - arrow / 2, arrow, arrow);
  // The text gets what lies between the left padding and the arrow. With a width of 100, padding 4
  // and arrow 20, the arrow spans 76 to 96 and the text 4 to 76, 72 wide.
  const QRectF textRect(r.left() + pad, r.top(), std::max(0.0, arrowRect.left() - r.left() - pad), h);
  // A value that is not among the options has no index, so only the box and the arrow are drawn.
  if (currentIndex() >= 0) {
    p.setFont(zarnFont(dropDownFontSize(h)));
    p.setPen(form_colors::ink);
    const QString text = p.fontMetrics().elidedText(currentText(), Qt::ElideRight, int(textRect.width()));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  // The arrow: a small downward triangle.
  QPainterPath tri;
  const QPointF c = arrowRect.center();
  // The triangle is half as high as it is wide: an arrow box of 20 gives 8.4 by 4.2.
  const double w = arrow * 0.42;
  tri.moveTo(c.x() - w / 2, c.y() - w / 4);
  tri.lineTo(c.x() + w / 2, c.y() - w / 4);
  tri.lineTo(c.x(), c.y() + w / 4);
  tri.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(form_colors::ink);
  p.drawPath(tri);
}

// ---------------------------------------------------------------------------
// The overlays of a page

void updateFormOverlays(FormSession* session, int pageIndex, const QRectF& pageRect, QWidget* host,
                        const std::function<void()>& onChanged) {
  if (!host) return;
  QList<FormOverlayPlacement> placements;
  // Without a session the list stays empty, and the last loop then retires all the form views of
  // the host.
  if (session) placements = formOverlayPlacements(*session, pageIndex, pageRect);
  // One scale serves the whole page, taken from the page width stored with the first placed field.
  const double scale =
      session && !placements.isEmpty()
          ? formScale(pageRect.width(), session->fields()[placements.first().position].pageWidth)
          : 1;

  QSet<QString> wanted;
  for (const FormOverlayPlacement& placement : placements) {
    wanted.insert(placement.key);
    const PdfFormField& field = session->fields()[placement.position];
    const FormFieldBinding binding{session, placement.position, scale, onChanged};
    // Rounds the edges and takes the size from them, so fields that share an edge still meet. From
    // 10.4 to 20.6 gives 10 to 21, 11 wide, where rounding the width of 10.2 would give 10. At
    // least one pixel remains.
    const QRect geometry(int(std::round(placement.rect.left())), int(std::round(placement.rect.top())),
                         std::max(1, int(std::round(placement.rect.right())) - int(std::round(placement.rect.left()))),
                         std::max(1, int(std::round(placement.rect.bottom())) - int(std::round(placement.rect.top()))));
    // The key is the view's object name, so a view is found again at the next update and keeps its
    // focus and cursor.
    QWidget* existing = host->findChild<QWidget*>(placement.key, Qt::FindDirectChildrenOnly);
    switch (field.type) {
      case PdfFormFieldType::text: {
        // Null for a missing view as well as for one of another kind; retire accepts both.
        auto* view = qobject_cast<FormTextFieldView*>(existing);
        if (view && view->isMultiline() != field.multiline) view = nullptr;
        if (!view) {
          retire(existing);
          view = new FormTextFieldView(binding, host);
          view->setObjectName(placement.key);
        }
        // The size is set before rebind, which works out the font from the view's height. A new
        // view was bound once in its constructor, before it had this size.
        view->setGeometry(geometry);
        view->rebind(binding);
        // A child added to a visible parent stays hidden until it is shown.
        view->show();
        break;
      }
      case PdfFormFieldType::checkbox:
      case PdfFormFieldType::radio: {
        // Check boxes and radio buttons share a class that reads the type from the field, so a
        // change between the two keeps the view.
        auto* view = qobject_cast<FormButtonView*>(existing);
        if (!view) {
          retire(existing);
          view = new FormButtonView(binding, host);
          view->setObjectName(placement.key);
        }
        view->setGeometry(geometry);
        view->rebind(binding);
        view->show();
        break;
      }
      case PdfFormFieldType::combo:
      case PdfFormFieldType::list: {
        // Lists are shown as drop-downs too, with one value chosen at a time.
        auto* view = qobject_cast<FormDropDownView*>(existing);
        if (!view) {
          retire(existing);
          view = new FormDropDownView(binding, host);
          view->setObjectName(placement.key);
        }
        view->setGeometry(geometry);
        view->rebind(binding);
        view->show();
        break;
      }
      case PdfFormFieldType::other:
        break;  // never fillable
    }
  }
  // Views of fields that are gone (another document, no session).
  for (QWidget* child : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The name prefix limits the clean-up to form views; other children of the host are left
    // alone.
    if (child->objectName().startsWith(QStringLiteral("form-")) && !wanted.contains(child->objectName()))
      retire(child);
  }
}

}  // namespace zarn
