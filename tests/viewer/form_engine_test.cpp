// The form engine on the fixture form: reading every kind, filling, saving and reading
// the copy again with our engine and with qpdf.
#include "features/viewer/forms/pdf_form_engine.h"

#include "core/errors.h"
#include "form_fixture.h"
#include "support/test_support.h"
#include "viewer_test_util.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace zarn {
namespace {

using test::await;

// Waits for the read to end. A document that cannot be opened comes out of here as a StateError,
// which the tests below catch.
QList<PdfFormField> readForm(const QByteArray& pdf, const std::optional<QString>& password = std::nullopt) {
  return await(PdfFormEngine::read(pdf, password));
}

// nth counts from 0 among the fields of that name alone, in list order: byName(fields, "color", 1)
// is the second radio of the group. The result points into the list, so it must not outlive it,
// and is null when there is no such field.
const PdfFormField* byName(const QList<PdfFormField>& fields, const QString& name, int nth = 0) {
  for (const PdfFormField& field : fields)
    if (field.name == name && nth-- == 0) return &field;
  return nullptr;
}

// The writable twin. Looping over a non-const QList detaches it first, so a change made through
// the pointer stays out of other copies of the list.
PdfFormField* byName(QList<PdfFormField>& fields, const QString& name, int nth = 0) {
  for (PdfFormField& field : fields)
    if (field.name == name && nth-- == 0) return &field;
  return nullptr;
}

TEST(FormEngineRead, ReadsEveryKindWithItsFlagsAndPlace) {
  const QList<PdfFormField> fields = readForm(test::makeFormPdf());
  struct Expected {
    QString name;
    int nth;
    PdfFormFieldType type;
    int page, index;
    QString value;
    bool checked, readOnly, multiline, password, fillable;
    double left, top, right, bottom;
  };
  using T = PdfFormFieldType;
  // Rows stand in the order the engine must return them. Both color rows have the value Red
  // because a radio carries its group's value, while checked tells which widget is on. index is
  // not a count of fields: page2 has 1 though no other field is listed for its page. top is
  // smaller than bottom, so y grows downwards, unlike in PDF's own coordinates. fillable is more
  // than "not read-only": tiny, 2 by 2 points, and the button go are neither read-only nor
  // fillable.
  const QList<Expected> table = {
      {"name", 0, T::text, 0, 0, "Ada", false, false, false, false, true, 100, 122, 300, 142},
      {"notes", 0, T::text, 0, 1, "", false, false, true, false, true, 100, 172, 300, 232},
      {"agree", 0, T::checkbox, 0, 2, "Off", false, false, false, false, true, 100, 258, 114, 272},
      {"color", 0, T::radio, 0, 3, "Red", true, false, false, false, true, 100, 298, 114, 312},
      {"color", 1, T::radio, 0, 4, "Red", false, false, false, false, true, 140, 298, 154, 312},
      {"size", 0, T::combo, 0, 5, "Small", false, false, false, false, true, 100, 332, 200, 352},
      {"id", 0, T::text, 0, 6, "ID-42", false, true, false, false, false, 100, 372, 200, 392},
      {"tiny", 0, T::text, 0, 7, "", false, false, false, false, false, 300, 490, 302, 492},
      {"pin", 0, T::text, 0, 8, "", false, false, false, true, true, 100, 412, 200, 432},
      {"go", 0, T::other, 0, 9, "", false, false, false, false, false, 400, 412, 480, 432},
      {"city", 0, T::text, 0, 10, "Lima", false, false, false, false, true, 100, 452, 300, 472},
      {"pick", 0, T::list, 0, 11, "One", false, false, false, false, true, 320, 492, 420, 552},
      {"page2", 0, T::text, 1, 1, "", false, false, false, false, true, 100, 122, 300, 142},
  };
  // The loop indexes fields by the table's rows, so a shorter list has to stop the test here.
  ASSERT_EQ(fields.size(), table.size());
  for (qsizetype i = 0; i < table.size(); ++i) {
    const Expected& e = table[i];
    SCOPED_TRACE(e.name.toStdString() + " #" + std::to_string(e.nth));
    const PdfFormField& f = fields[i];  // page order, then annotation order
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.type, e.type);
    EXPECT_EQ(f.page, e.page);
    EXPECT_EQ(f.index, e.index);
    EXPECT_EQ(f.value, e.value);
    EXPECT_EQ(f.checked, e.checked);
    EXPECT_EQ(f.readOnly, e.readOnly);
    EXPECT_EQ(f.multiline, e.multiline);
    EXPECT_EQ(f.password, e.password);
    EXPECT_EQ(f.fillable(), e.fillable);
    EXPECT_DOUBLE_EQ(f.left, e.left);
    EXPECT_DOUBLE_EQ(f.top, e.top);
    EXPECT_DOUBLE_EQ(f.right, e.right);
    EXPECT_DOUBLE_EQ(f.bottom, e.bottom);
    EXPECT_DOUBLE_EQ(f.pageWidth, 612);
    EXPECT_DOUBLE_EQ(f.pageHeight, 792);
  }
  // Options are the labels shown to the user; the export values behind them, such as e2 for Two,
  // do not appear.
  EXPECT_EQ(byName(fields, "size")->options, QStringList({"Small", "Medium", "Large"}));
  EXPECT_EQ(byName(fields, "pick")->options, QStringList({"One", "Two"}));
  EXPECT_TRUE(byName(fields, "name")->options.isEmpty());
}

// The colour in the middle of a picture.
QColor middle(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

TEST(FormEngineRead, PushButtonsAreNeverFillableWithOrWithoutTheirFlag) {
  const QList<PdfFormField> fields = readForm(test::makeButtonsPdf(false));
  for (const char* name : {"logo", "go"}) {
    SCOPED_TRACE(name);
    const PdfFormField* field = byName(fields, name);
    // Ends the test instead of following a null pointer when the name is not found.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, PdfFormFieldType::other);
    EXPECT_FALSE(field->fillable());
    EXPECT_FALSE(field->hasOwnLook());
  }
}

TEST(FormEngineRead, BoxesDrawnByPicturesCarryTheDocumentsOwnLookOfBothStates) {
  const QList<PdfFormField> fields = readForm(test::makeButtonsPdf(true));
  const struct {
    const char* name;
    int nth;
    PdfFormFieldType type;
    bool checked;
  } cases[] = {
      {"photo", 0, PdfFormFieldType::checkbox, false},
      {"flag", 0, PdfFormFieldType::radio, true},
      {"flag", 1, PdfFormFieldType::radio, false},
  };
  // Both pictures are checked whatever state the box is in: photo is off and the first flag is on,
  // yet each has to bring red for checked and green for unchecked.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.nth));
    const PdfFormField* field = byName(fields, c.name, c.nth);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, c.type);
    EXPECT_EQ(field->checked, c.checked);
    EXPECT_TRUE(field->fillable());
    // Without a look the test must stop, as the lines below read a pixel and divide by the
    // picture's height.
    ASSERT_TRUE(field->hasOwnLook());
    EXPECT_EQ(middle(field->checkedLook), QColor(Qt::red));
    EXPECT_EQ(middle(field->uncheckedLook), QColor(Qt::green));
    // About the shape of the widget (40 × 40 points).
    EXPECT_NEAR(double(field->checkedLook.width()) / field->checkedLook.height(), 1.0, 0.05);
  }
  // A plain check box keeps being drawn by the overlay.
  const QList<PdfFormField> plain = readForm(test::makeFormPdf());
  ASSERT_NE(byName(plain, "agree"), nullptr);
  EXPECT_FALSE(byName(plain, "agree")->hasOwnLook());
}

TEST(FormEngineRead, DocumentsWithoutFormsOrThatCannotOpen) {
  // Having no form is not an error: the read succeeds with an empty list.
  EXPECT_TRUE(readForm(test::makePlainPdf()).isEmpty());
  struct Case {
    const char* what;
    QByteArray pdf;
    std::optional<QString> password;
  };
  const QByteArray protectedPdf = test::makeProtectedFormPdf("secret");
  // Empty bytes fail to open as well, so without this check both protected cases below would pass
  // without testing any password.
  ASSERT_FALSE(protectedPdf.isEmpty());
  const QList<Case> failing = {
      {"damaged", test::makeDamagedPdf(), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
      {"protected, no password", protectedPdf, std::nullopt},
      {"protected, wrong password", protectedPdf, QStringLiteral("nope")},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.what);
    // A try block rather than EXPECT_THROW, because the message is compared too. It is the same
    // for all four cases, so a wrong password cannot be told from a damaged file by its text.
    try {
      readForm(c.pdf, c.password);
      ADD_FAILURE() << "read did not fail";
    } catch (const StateError& error) {
      EXPECT_EQ(error.message(), QStringLiteral("Could not open the PDF"));
    }
  }
  EXPECT_EQ(readForm(protectedPdf, QStringLiteral("secret")).size(), readForm(test::makeFormPdf()).size());
}

// The fixture filled the way a user would.
QList<PdfFormField> filled(QList<PdfFormField> fields) {
  // The list came by value, so the caller's fields keep their values. The pointers are used
  // unchecked: this works just for lists read from the form made by makeFormPdf().
  byName(fields, "name")->value = QStringLiteral("Grace Hopper");
  byName(fields, "notes")->value = QStringLiteral("Line one\nLine two");
  byName(fields, "agree")->checked = true;
  // Nothing in the list ties the radios of a group together, so turning one on means turning the
  // other off by hand.
  byName(fields, "color", 0)->checked = false;
  byName(fields, "color", 1)->checked = true;
  // Combo and list fields take the label, not the export value.
  byName(fields, "size")->value = QStringLiteral("Large");
  byName(fields, "city")->value = QStringLiteral("Quito ñ");
  byName(fields, "pick")->value = QStringLiteral("Two");
  byName(fields, "page2")->value = QStringLiteral("On page two");
  // Not fillable: never written.
  byName(fields, "id")->value = QStringLiteral("HACKED");
  byName(fields, "tiny")->value = QStringLiteral("hidden");
  return fields;
}

TEST(FormEngineSave, FilledValuesReachTheCopyAndOurEngineReadsThemBack) {
  const QByteArray original = test::makeFormPdf();
  const QByteArray saved = await(PdfFormEngine::save(original, filled(readForm(original)), std::nullopt));
  const QList<PdfFormField> again = readForm(saved);
  // Thirteen is the number of rows in the table of the reading test: saving neither drops nor adds
  // a field.
  ASSERT_EQ(again.size(), 13);
  EXPECT_EQ(byName(again, "name")->value, "Grace Hopper");
  EXPECT_EQ(byName(again, "notes")->value, "Line one\nLine two");
  EXPECT_TRUE(byName(again, "agree")->checked);
  EXPECT_FALSE(byName(again, "color", 0)->checked);
  EXPECT_TRUE(byName(again, "color", 1)->checked);
  // filled() changed just the checked flags of this group; the new value follows from the radio
  // that is on.
  EXPECT_EQ(byName(again, "color")->value, "Blue");
  EXPECT_EQ(byName(again, "size")->value, "Large");
  EXPECT_EQ(byName(again, "city")->value, QString::fromUtf8("Quito ñ"));
  EXPECT_EQ(byName(again, "pick")->value, "Two");
  EXPECT_EQ(byName(again, "page2")->value, "On page two");
  // id and tiny were given new values in filled() but are not fillable, so the copy must still
  // hold the old ones. pin was left alone and stays empty.
  EXPECT_EQ(byName(again, "id")->value, "ID-42");
  EXPECT_EQ(byName(again, "tiny")->value, "");
  EXPECT_EQ(byName(again, "pin")->value, "");
}

TEST(FormEngineSave, AnIndependentReaderSeesTheNewValuesAndTheReadOnlyFieldUnchanged) {
  if (!test::hasTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const QByteArray original = test::makeFormPdf();
  // The same filled form as above, now read by a program that shares no code with the engine's own
  // reader, which could otherwise hide an error made the same way in both directions.
  const QByteArray saved = await(PdfFormEngine::save(original, filled(readForm(original)), std::nullopt));
  QString report;
  EXPECT_TRUE(test::qpdfChecks(saved, &report)) << report.toStdString();
  const auto fields = test::qpdfFormFields(saved);
  ASSERT_FALSE(fields.isEmpty());
  EXPECT_EQ(fields.value("name").value("value").toString(), "Grace Hopper");
  EXPECT_EQ(fields.value("size").value("value").toString(), "Large");
  EXPECT_EQ(fields.value("city").value("value").toString(), QString::fromUtf8("Quito ñ"));
  // qpdf shows PDF names with their slash, so the radio value our engine reads as Blue is /Blue
  // here.
  EXPECT_EQ(fields.value("agree").value("value").toString(), "/Yes");
  EXPECT_EQ(fields.value("color").value("value").toString(), "/Blue");
  EXPECT_EQ(fields.value("page2").value("value").toString(), "On page two");
  EXPECT_EQ(fields.value("pick").value("value").toString(), "e2");  // the option's export value
  EXPECT_EQ(fields.value("id").value("value").toString(), "ID-42");
  EXPECT_EQ(fields.value("tiny").value("value").toString(), "");
}

TEST(FormEngineSave, TheCopyIsCompleteAndShowsTheNewTextInItsAppearances) {
  const QByteArray original = test::makeFormPdf();
  const QByteArray saved = await(PdfFormEngine::save(original, filled(readForm(original)), std::nullopt));
  // Not an update appended to the original: one cross-reference section, and the
  // original bytes are not its prefix.
  EXPECT_EQ(saved.count("startxref"), 1);
  EXPECT_FALSE(saved.startsWith(original));
  if (!test::hasTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  QTemporaryDir dir;
  const QString path = test::writeFile(dir, "saved.pdf", saved);
  // Takes the first page alone; the final "-" sends the text to standard output, where runTool()
  // collects it.
  const test::ToolRun text = test::runTool("pdftotext", {"-f", "1", "-l", "1", path, "-"});
  ASSERT_EQ(text.exitCode, 0);
  const QString page = QString::fromUtf8(text.out);
  // pdftotext extracts what the page draws, not the stored field values, so finding the name shows
  // that the field's appearance was redrawn.
  EXPECT_TRUE(page.contains("Grace Hopper")) << page.toStdString();
  EXPECT_TRUE(page.contains("ID-42")) << page.toStdString();
  EXPECT_FALSE(page.contains("HACKED"));
  EXPECT_TRUE(page.contains("Large")) << page.toStdString();
}

TEST(FormEngineSave, ValuesThatAreNotAmongTheOptionsAndUnchangedFieldsLeaveTheFormAsItWas) {
  const QByteArray original = test::makeFormPdf();
  QList<PdfFormField> fields = readForm(original);
  // Neither value may reach the copy. The second matters because e2 does stand for Two inside the
  // file, yet is not accepted in place of the label.
  byName(fields, "size")->value = QStringLiteral("Huge");  // no such label
  byName(fields, "pick")->value = QStringLiteral("e2");    // an export value, not a label
  const QList<PdfFormField> again = readForm(await(PdfFormEngine::save(original, fields, std::nullopt)));
  ASSERT_EQ(again.size(), fields.size());
  // Read afresh from the original, since fields now holds the two rejected values.
  QList<PdfFormField> expected = readForm(original);
  for (qsizetype i = 0; i < again.size(); ++i) {
    SCOPED_TRACE(again[i].name.toStdString());
    EXPECT_EQ(again[i].value, expected[i].value);
    EXPECT_EQ(again[i].checked, expected[i].checked);
  }
}

TEST(FormEngineSave, ProtectedDocumentsSaveWithTheirPasswordAndStayProtected) {
  const QByteArray protectedPdf = test::makeProtectedFormPdf("secret");
  // An empty result means the protected form could not be made, and nothing below would mean
  // anything.
  ASSERT_FALSE(protectedPdf.isEmpty());
  QList<PdfFormField> fields = readForm(protectedPdf, QStringLiteral("secret"));
  byName(fields, "name")->value = QStringLiteral("Locked in");
  const QByteArray saved = await(PdfFormEngine::save(protectedPdf, fields, QStringLiteral("secret")));
  // Opening the copy without a password has to fail, which shows that saving did not strip the
  // protection.
  EXPECT_THROW(readForm(saved), StateError);
  // The list is a temporary, and the pointer into it is good just until the end of this statement.
  EXPECT_EQ(byName(readForm(saved, QStringLiteral("secret")), "name")->value, "Locked in");
  EXPECT_THROW(await(PdfFormEngine::save(protectedPdf, fields, QStringLiteral("wrong"))), StateError);
}

TEST(FormEngineSave, FieldsAreTakenWhenTheSaveStartsNotWhenItRuns) {
  const QByteArray original = test::makeFormPdf();
  QList<PdfFormField> fields = readForm(original);
  byName(fields, "name")->value = QStringLiteral("Before");
  // The order matters: the list changes after save() returns its future and before the result is
  // awaited. A save that looked at the caller's list when it ran could write After.
  QFuture<QByteArray> pending = PdfFormEngine::save(original, fields, std::nullopt);
  byName(fields, "name")->value = QStringLiteral("After");
  EXPECT_EQ(byName(readForm(await(pending)), "name")->value, "Before");
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// Each widget's appearance state and its field's value, as qpdf reads them.
QList<std::pair<QString, QString>> qpdfButtonStates(const QByteArray& pdf) {
  // The folder and the PDF in it are removed on return, so qpdf has to finish within this
  // function.
  QTemporaryDir dir;
  const QString path = test::writeFile(dir, QStringLiteral("form.pdf"), pdf);
  const test::ToolRun run =
      test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"), path});
  QList<std::pair<QString, QString>> states;
  // Output that is not JSON, for example from a failed run, becomes an empty object and so an
  // empty list; the caller notices by the count.
  const QJsonObject root = QJsonDocument::fromJson(run.out).object();
  // One pair comes out for each entry, with the appearance state first and the field's value
  // second. Widgets of one group repeat the same value.
  for (const QJsonValue& value : root.value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray()) {
    const QJsonObject field = value.toObject();
    states.append({field.value(QStringLiteral("annotation")).toObject().value(QStringLiteral("appearancestate")).toString(),
                   field.value(QStringLiteral("value")).toString()});
  }
  return states;
}

}  // namespace

TEST(FormEngineSave, ARadioGroupInUnisonSavesTheChosenStateOnEveryWidgetThatHasIt) {
  const QByteArray original = test::makeUnisonRadioPdf();
  struct Case {
    const char* what;
    QList<bool> chosen;  // what the user's form shows for the three radios
    QList<bool> saved;   // what reopening the copy shows
    QString value;
  };
  // The first two radios share the state Warm, and the third has Cool. One checked twin is enough
  // to choose Warm, and the copy must then show both as on, even when the list passed in has them
  // disagree.
  const QList<Case> cases = {
      // Clicking the first radio: its twin turns on with it (or the view shows only the one).
      {"both twins", {true, true, false}, {true, true, false}, "/Warm"},
      {"one twin", {true, false, false}, {true, true, false}, "/Warm"},
      {"the other twin", {false, true, false}, {true, true, false}, "/Warm"},
      {"unchanged", {false, false, true}, {false, false, true}, "/Cool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QList<PdfFormField> fields = readForm(original);
    ASSERT_EQ(fields.size(), 3);
    // Sets the flags directly, so a list can hold twins in different states, as a view that shows
    // one click might.
    for (int i = 0; i < 3; ++i) fields[i].checked = c.chosen[i];
    const QByteArray saved = await(PdfFormEngine::save(original, fields, std::nullopt));
    const QList<PdfFormField> again = readForm(saved);
    ASSERT_EQ(again.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(again[i].checked, c.saved[i]) << "radio " << i;
    // Moves on to the next case instead of skipping the test, so the checks with our own engine
    // still run for all of them.
    if (!test::hasTool("qpdf")) continue;
    const QList<std::pair<QString, QString>> states = qpdfButtonStates(saved);
    ASSERT_EQ(states.size(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(states[i].second, c.value) << "radio " << i;
      // For "one twin", chosen as on, off, off, the three states must be /Warm, /Warm and /Off,
      // while the value is /Warm on all three. For "unchanged" they are /Off, /Off and /Cool.
      EXPECT_EQ(states[i].first, c.saved[i] ? c.value : QStringLiteral("/Off")) << "radio " << i;
    }
  }
}

}  // namespace zarn
