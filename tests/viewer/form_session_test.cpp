// The form session's rules and the field views over a page.
#include "features/viewer/forms/form_field_views.h"
#include "features/viewer/forms/form_session.h"
#include "features/viewer/forms/form_view_rules.h"

#include "core/theme/app_theme.h"
#include "viewer_test_util.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace zarn {
namespace {

// Tests how form fields are filled: the session that holds values and edits, the rules that turn
// page coordinates into widget sizes, and the input widgets laid over a page. The tests share one
// list of sample fields on a page of 600 × 800 points, so a page rectangle of 600 × 800 pixels
// means scale 1 and widget geometry equals field coordinates. Typed text goes from a widget to the
// session's text controller and reaches the field value on commit, while radios, check boxes and
// options change the field at once. The session is addressed by position in the whole list,
// widgets by page and index.
PdfFormField makeField(int page, int index, PdfFormFieldType type, const QString& name, double left = 100,
                       double top = 100, double right = 200, double bottom = 120) {
  PdfFormField f;
  f.page = page;
  f.index = index;
  f.type = type;
  f.name = name;
  f.left = left;
  f.top = top;
  f.right = right;
  f.bottom = bottom;
  f.pageWidth = 600;
  f.pageHeight = 800;
  return f;
}

using T = PdfFormFieldType;

// Page 0: a text field, a read-only text, a tiny text, a check box, two radios "r", a
// combo, a multiline text and an "other"; page 1: a radio "r" and a text.
QList<PdfFormField> sampleFields() {
  // The order fixes the positions the tests use. On page 0 the position equals the index, 0 to 8;
  // on page 1 it is the index plus 9, so "later" with index 1 sits at position 10.
  QList<PdfFormField> fields;
  PdfFormField text = makeField(0, 0, T::text, "name", 100, 100, 300, 120);
  text.value = "Ada";
  fields << text;
  PdfFormField ro = makeField(0, 1, T::text, "id");
  ro.readOnly = true;
  ro.value = "ID-1";
  fields << ro;
  fields << makeField(0, 2, T::text, "tiny", 10, 10, 12, 12);
  fields << makeField(0, 3, T::checkbox, "agree", 100, 200, 114, 214);
  PdfFormField r1 = makeField(0, 4, T::radio, "r", 100, 240, 114, 254);
  r1.checked = true;
  fields << r1 << makeField(0, 5, T::radio, "r", 140, 240, 154, 254);
  PdfFormField combo = makeField(0, 6, T::combo, "size", 100, 300, 200, 320);
  combo.options = {"S", "M", "L"};
  // Deliberately not among the options, to show that a foreign value is kept in the field while
  // the drop-down selects nothing.
  combo.value = "XL";
  fields << combo;
  PdfFormField notes = makeField(0, 7, T::text, "notes", 100, 400, 300, 460);
  notes.multiline = true;
  fields << notes;
  fields << makeField(0, 8, T::other, "button");
  // Same name "r" as the pair on page 0 and also checked, which lets a test see whether choosing a
  // radio reaches across pages.
  PdfFormField r3 = makeField(1, 0, T::radio, "r", 100, 240, 114, 254);
  r3.checked = true;
  fields << r3 << makeField(1, 1, T::text, "later");
  return fields;
}

// Translates a page and index into the list position that the session's edit methods take, or -1
// when no field matches.
int positionOf(const FormSession& s, int page, int index) {
  for (int i = 0; i < s.fields().size(); ++i)
    if (s.fields()[i].page == page && s.fields()[i].index == index) return i;
  return -1;
}

TEST(FormSession, ControllersAndFillableFields) {
  FormSession session(sampleFields());
  EXPECT_FALSE(session.dirty());
  // One controller per text field, fillable or not, starting with its value.
  for (const PdfFormField& f : session.fields()) {
    SCOPED_TRACE(f.name.toStdString());
    FormTextController* c = session.controller(f);
    if (f.type == T::text) {
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->text(), f.value);
    } else {
      EXPECT_EQ(c, nullptr);
    }
  }
  // Missing are 1 (read-only), 2 (only 2 × 2 points) and 8 (type other). The numbers are positions
  // in the whole list, so page 1 gives 9 and 10, not 0 and 1.
  EXPECT_EQ(session.onPage(0), QList<int>({0, 3, 4, 5, 6, 7}));
  EXPECT_EQ(session.onPage(1), QList<int>({9, 10}));
  EXPECT_TRUE(session.onPage(2).isEmpty());
  EXPECT_TRUE(session.hasFillable());

  struct Case {
    const char* what;
    PdfFormField field;
    bool fillable;
  };
  PdfFormField ro = makeField(0, 0, T::text, "ro");
  ro.readOnly = true;
  // Pins the size limit: both sides must be greater than 2 points. Exactly 2 fails, 2.01 passes,
  // and a field 2 wide and 40 tall fails on its width alone.
  const QList<Case> cases = {
      {"plain text", makeField(0, 0, T::text, "a"), true},
      {"read-only", ro, false},
      {"other", makeField(0, 0, T::other, "o"), false},
      {"2 x 2 points", makeField(0, 0, T::checkbox, "c", 10, 10, 12, 12), false},
      {"just over 2 points", makeField(0, 0, T::checkbox, "c", 10, 10, 12.01, 12.01), true},
      {"2 wide, tall", makeField(0, 0, T::text, "t", 10, 10, 12, 50), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.field.fillable(), c.fillable);
    // A session with this single field shows that hasFillable follows the field's own answer.
    EXPECT_EQ(FormSession({c.field}).hasFillable(), c.fillable);
  }
}

TEST(FormSession, RadioButtonsCheckBoxesAndOptions) {
  FormSession session(sampleFields());
  // r1 and r2 are the pair on page 0, with r1 checked at the start; r3 is the radio of the same
  // name on page 1.
  const int r1 = positionOf(session, 0, 4), r2 = positionOf(session, 0, 5), r3 = positionOf(session, 1, 0);

  // A checked radio stays checked and the session stays clean.
  EXPECT_FALSE(session.chooseRadio(r1));
  EXPECT_FALSE(session.dirty());
  EXPECT_TRUE(session.fields()[r1].checked);

  // Checking the other one of the pair unchecks the first; the same name on another page
  // is left alone.
  EXPECT_TRUE(session.chooseRadio(r2));
  EXPECT_TRUE(session.dirty());
  EXPECT_FALSE(session.fields()[r1].checked);
  EXPECT_TRUE(session.fields()[r2].checked);
  EXPECT_TRUE(session.fields()[r3].checked);

  // A new session, because the first one is already dirty and could not show that the check box
  // sets the flag.
  FormSession boxes(sampleFields());
  const int agree = positionOf(boxes, 0, 3);
  EXPECT_TRUE(boxes.toggleCheckbox(agree));
  EXPECT_TRUE(boxes.fields()[agree].checked);
  EXPECT_TRUE(boxes.toggleCheckbox(agree));
  EXPECT_FALSE(boxes.fields()[agree].checked);
  // Two toggles restore the original state, yet the session stays dirty: the flag records that
  // something was changed and is not worked out by comparing values.
  EXPECT_TRUE(boxes.dirty());

  FormSession options(sampleFields());
  const int combo = positionOf(options, 0, 6);
  // A refused option returns false and leaves the old value, even though "XL" is not an option
  // either.
  EXPECT_FALSE(options.chooseOption(combo, "XXL"));  // not an option
  EXPECT_FALSE(options.dirty());
  EXPECT_EQ(options.fields()[combo].value, "XL");
  EXPECT_TRUE(options.chooseOption(combo, "M"));
  EXPECT_EQ(options.fields()[combo].value, "M");
  EXPECT_TRUE(options.dirty());
}

TEST(FormSession, TypedTextReachesTheFieldsOnlyThroughCommit) {
  FormSession session(sampleFields());
  const int name = positionOf(session, 0, 0), id = positionOf(session, 0, 1);
  EXPECT_TRUE(session.editText(name, "Grace"));
  EXPECT_TRUE(session.dirty());
  // The edit has only reached the controller, so the session can be dirty while the field still
  // shows the old value. Code that reads the fields must commit first.
  EXPECT_EQ(session.fields()[name].value, "Ada");
  session.commit();
  EXPECT_EQ(session.fields()[name].value, "Grace");
  EXPECT_EQ(session.fields()[id].value, "ID-1");  // read-only, never edited

  // Dispose drops the controllers, so a later commit has no source to copy from and must leave the
  // committed values alone.
  session.dispose();
  EXPECT_EQ(session.controller(session.fields()[name]), nullptr);
  session.commit();  // nothing left to copy
  EXPECT_EQ(session.fields()[name].value, "Grace");
}

TEST(FormViewRules, PlacementsFollowThePageAsShown) {
  FormSession session(sampleFields());
  // Page 0 shown 300 wide at (40, 50): half scale; placements are relative to the page.
  const QList<FormOverlayPlacement> placements = formOverlayPlacements(session, 0, QRectF(40, 50, 300, 400));
  ASSERT_EQ(placements.size(), 6);
  // With 600 points shown 300 wide the scale is 0.5: left 100 becomes 50, width 200 becomes 100
  // and height 20 becomes 10. The page's own offset (40, 50) is not added.
  EXPECT_EQ(placements[0], (FormOverlayPlacement{0, "form-0:0", QRectF(50, 50, 100, 10)}));
  EXPECT_EQ(placements[1], (FormOverlayPlacement{3, "form-0:3", QRectF(50, 100, 7, 7)}));
  // The sixth placement belongs to position 7, since fields that cannot be filled get no placement
  // and leave a gap in the numbering.
  EXPECT_EQ(placements[5].key, "form-0:7");
  EXPECT_TRUE(formOverlayPlacements(session, 3, QRectF(0, 0, 600, 800)).isEmpty());
  EXPECT_DOUBLE_EQ(formScale(1200, 600), 2);
  // A page width of zero gives scale 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(formScale(100, 0), 0);
}

TEST(FormViewRules, SizesAreKeptReadableAtEveryZoom) {
  struct Case {
    bool multiline;
    double scale, h;
    double font, side, top;
  };
  // Single-line text uses 0.62 × h and multiline text 12 × scale, both held between 6 and 40: h =
  // 100 would give 62 and becomes 40. Side padding is 2.5 × scale but at least 2; top padding is 2
  // × scale for multiline text and 0 otherwise.
  const QList<Case> text = {
      {false, 1, 20, 12.4, 2.5, 0},  // 0.62 × h
      {false, 0.1, 2, 6, 2, 0},      // never below 6; padding at least 2
      {false, 4, 100, 40, 10, 0},    // never above 40
      {true, 1, 60, 12, 2.5, 2},     // 12 × scale
      {true, 0.25, 15, 6, 2, 0.5},
      {true, 5, 300, 40, 12.5, 10},
  };
  for (const Case& c : text) {
    SCOPED_TRACE(testing::Message() << c.multiline << " " << c.scale << " " << c.h);
    EXPECT_DOUBLE_EQ(textFieldFontSize(c.multiline, c.scale, c.h), c.font);
    EXPECT_DOUBLE_EQ(textFieldSidePadding(c.scale), c.side);
    EXPECT_DOUBLE_EQ(textFieldTopPadding(c.multiline, c.scale), c.top);
  }
  struct Drop {
    double h, font, arrow;
  };
  // The rows fit a font of 0.6 × h held between 6 and 20, and an arrow of 0.7 × h with a minimum
  // of 10: h = 5 gives 3 and 3.5, raised to 6 and 10.
  for (const Drop& d : QList<Drop>{{20, 12, 14}, {5, 6, 10}, {50, 20, 35}}) {
    SCOPED_TRACE(d.h);
    EXPECT_DOUBLE_EQ(dropDownFontSize(d.h), d.font);
    EXPECT_DOUBLE_EQ(dropDownArrowSize(d.h), d.arrow);
  }
  EXPECT_DOUBLE_EQ(dropDownSidePadding(1.5), 3);
  struct Mark {
    double h, w, boxH, size;
  };
  // The mark follows h with a minimum of 8 but may not outgrow its box: h = 5 in a 20 × 20 box
  // gives 8, while in a 5 × 5 box it stays 5.
  for (const Mark& m : QList<Mark>{{14, 14, 14, 14}, {5, 20, 20, 8}, {20, 10, 20, 10}, {5, 5, 5, 5}}) {
    SCOPED_TRACE(m.h);
    EXPECT_DOUBLE_EQ(checkMarkSize(m.h, m.w, m.boxH), m.size);
  }
}

// Shows the views for page 0 in a real host widget and counts the change callbacks. The session is
// a child of host and is deleted with it, so tests must not delete it.
class FormViewsTest : public testing::Test {
protected:
  void SetUp() override {
    host.resize(600, 800);
    host.show();
    session = new FormSession(sampleFields(), &host);
    refresh();
  }
  void refresh() {
    // The callback runs when a view changes the session; a test compares the count to tell a real
    // change from a tap without effect.
    updateFormOverlays(session, 0, QRectF(0, 0, 600, 800), &host, [this] { ++changes; });
  }
  template <class V>
  V* view(const QString& key) {
    // The placement key is also the widget's object name. The result is null both when no such
    // view exists and when it has a different type.
    return host.findChild<V*>(key, Qt::FindDirectChildrenOnly);
  }
  QWidget host;
  FormSession* session = nullptr;
  int changes = 0;
};

TEST_F(FormViewsTest, OneViewPerFillableFieldPlacedOverItsRectangle) {
  QStringList names;
  // Children without an object name are not field views, so they are left out before the names are
  // compared.
  for (QWidget* child : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->objectName().isEmpty()) names << child->objectName();
  names.sort();
  EXPECT_EQ(names, QStringList({"form-0:0", "form-0:3", "form-0:4", "form-0:5", "form-0:6", "form-0:7"}));
  EXPECT_EQ(view<QWidget>("form-0:0")->geometry(), QRect(100, 100, 200, 20));
  EXPECT_NE(view<FormTextFieldView>("form-0:0"), nullptr);
  EXPECT_TRUE(view<FormTextFieldView>("form-0:7")->isMultiline());
  EXPECT_TRUE(view<FormButtonView>("form-0:4")->isRadio());
  EXPECT_FALSE(view<FormButtonView>("form-0:3")->isRadio());
  EXPECT_EQ(view<FormTextFieldView>("form-0:0")->text(), "Ada");
}

TEST_F(FormViewsTest, TypingMarksTheSessionAndKeepsTheFieldUntilCommit) {
  auto* text = view<FormTextFieldView>("form-0:0");
  text->lineEdit()->setFocus();
  // Selecting everything first makes the typed text replace "Ada" instead of being added to it.
  text->lineEdit()->selectAll();
  QTest::keyClicks(text->lineEdit(), "Grace");
  EXPECT_GT(changes, 0);
  EXPECT_TRUE(session->dirty());
  // The controller follows each keystroke, while the field value on the next line waits for
  // commit.
  EXPECT_EQ(session->controller(session->fields()[0])->text(), "Grace");
  EXPECT_EQ(session->fields()[0].value, "Ada");

  auto* notes = view<FormTextFieldView>("form-0:7");
  notes->textEdit()->setFocus();
  QTest::keyClicks(notes->textEdit(), "two");
  QTest::keyClick(notes->textEdit(), Qt::Key_Return);
  QTest::keyClicks(notes->textEdit(), "lines");
  session->commit();
  EXPECT_EQ(session->fields()[0].value, "Grace");
  // Return in the multiline input has to arrive in the field as a plain line feed.
  EXPECT_EQ(session->fields()[7].value, "two\nlines");
}

TEST_F(FormViewsTest, TapsFollowTheRadioAndCheckBoxRules) {
  auto* r1 = view<FormButtonView>("form-0:4");
  auto* r2 = view<FormButtonView>("form-0:5");
  QTest::mouseClick(r1, Qt::LeftButton);
  // r1 is already checked, so the tap changes nothing and must not report a change.
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(session->dirty());
  QTest::mouseClick(r2, Qt::LeftButton);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(r2->isShownChecked());
  // No refresh() was called, so the views of the whole pair have to update themselves after a tap.
  EXPECT_FALSE(r1->isShownChecked());
  auto* box = view<FormButtonView>("form-0:3");
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_TRUE(box->isShownChecked());
  EXPECT_EQ(changes, 2);
}

TEST_F(FormViewsTest, DropDownsShowOnlyValuesAmongTheirOptions) {
  auto* combo = view<FormDropDownView>("form-0:6");
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), -1);  // "XL" is not an option
  // Emitting the signal stands for a user's pick without opening the popup; index 2 is "L".
  emit combo->activated(2);
  EXPECT_EQ(session->fields()[6].value, "L");
  EXPECT_EQ(changes, 1);
  refresh();
  EXPECT_EQ(view<FormDropDownView>("form-0:6")->currentIndex(), 2);
}

TEST_F(FormViewsTest, RedrawsKeepTheSameInputsAndTheirFocus) {
  auto* text = view<FormTextFieldView>("form-0:0");
  text->lineEdit()->setFocus();
  // The text is not selected here, so "!" lands after "Ada" and gives a text that can be
  // recognised after the zoom.
  QTest::keyClicks(text->lineEdit(), "!");
  // Twice the zoom: the same view, moved and grown, with the same text.
  updateFormOverlays(session, 0, QRectF(0, 0, 1200, 1600), &host, [this] { ++changes; });
  // Comparing pointers proves the widget was reused. A new one would lose the focus, the cursor
  // and text that has not been committed.
  EXPECT_EQ(view<FormTextFieldView>("form-0:0"), text);
  EXPECT_EQ(text->geometry(), QRect(200, 200, 400, 40));
  EXPECT_EQ(text->text(), "Ada!");
  // Focus can be held only in an active window, and a test run may have none, so the check is
  // waived in that case.
  EXPECT_TRUE(text->lineEdit()->hasFocus() || !host.isActiveWindow());
  // The field is now 40 pixels high, and 0.62 × 40 = 24.8, so the font has to have grown with the
  // zoom.
  EXPECT_GT(text->fontSize(), 20);

  // Without a session every field view goes.
  updateFormOverlays(nullptr, 0, QRectF(0, 0, 600, 800), &host, {});
  EXPECT_EQ(view<QWidget>("form-0:0"), nullptr);
  test::settle(10);
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// The rows of `image` holding ink (the fields' dark text colour, not their fill or border).
int inkHeight(const QImage& image) {
  // Scans row by row and stops at the first dark pixel of a row. The result spans the first to the
  // last inked row with gaps included, so rows 3 to 12 give 10; an image without ink gives 0.
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 0x70 && c.green() < 0x80) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

TEST_F(FormViewsTest, TypedTextShowsWholeAtEveryZoomUnderTheAppTheme) {
  // The app's style sheet pads every text input; a field's input must not inherit that.
  // In both themes the letters keep the form's own dark ink on its light fill.
  for (bool dark : {false, true})
  for (double scale : {0.7, 1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(scale));
    qApp->setStyleSheet(appTheme(dark).styleSheet());
    // Views made under the sheet, as the app makes them.
    updateFormOverlays(nullptr, 0, QRectF(), &host, [] {});
    // The views were removed just before, so these are newly created and take on the style sheet
    // from the start.
    updateFormOverlays(session, 0, QRectF(0, 0, 600 * scale, 800 * scale), &host, [] {});
    auto* text = view<FormTextFieldView>("form-0:0");
    ASSERT_NE(text, nullptr);
    // "H" reaches up and "g" reaches below the baseline, so clipping at the top or the bottom
    // shortens the measured ink.
    text->lineEdit()->setText("Hg");
    text->lineEdit()->setCursorPosition(0);
    const QImage shown = text->grab().toImage();
    // The same letters drawn freely in the same font.
    QImage free(shown.width(), shown.height() * 3, QImage::Format_ARGB32);
    // Three times the field's height leaves room around the letters, so this reference cannot be
    // clipped itself.
    free.fill(Qt::white);
    {
      QPainter p(&free);
      p.setFont(text->lineEdit()->font());
      p.setPen(form_colors::ink);
      p.drawText(QRect(QPoint(0, 0), free.size()), Qt::AlignCenter, "Hg");
    }
    // One row of difference is allowed because the two drawings may place the glyphs differently
    // against the pixel grid.
    EXPECT_GE(inkHeight(shown), inkHeight(free) - 1) << "field " << text->height() << " px high";
  }
  // The style sheet belongs to the whole application and would otherwise carry over into later
  // tests.
  qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace zarn
