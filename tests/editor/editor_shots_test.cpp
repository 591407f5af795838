// Pictures of the editor in both themes and languages, narrow and wide, for looking at.
// Not run by default:
//   ZARN_SHOT_DIR=/tmp/shots tests_editor --gtest_also_run_disabled_tests --gtest_filter='EditorShots*'
#include "features/editor/editor_screen.h"

#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "editor_test_util.h"
#include "features/editor/domain/background_frame.h"
#include "features/editor/editor_dialogs.h"
#include "features/editor/editor_start_screen.h"
#include "features/editor/editor_widgets.h"
#include "l10n/app_localizations.h"
#include "support/held_thread_pool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>

namespace zarn {
namespace {

// The theme, the colours and the language are all set before the notify, so listeners that redraw
// on it see one consistent look and not a mix of old and new.
void useLook(bool dark, const QString& language) {
  installTheme(appTheme(dark));
  setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
  setActiveLanguage(language);
  uiChanges()->notify();
}

// As shown once the canvas, if any, has its sharp frame (or at once, as `sharp` says).
void save(QWidget* widget, const QString& name, bool sharp = true) {
  // The canvas is searched for from the window down, because the widget passed in need not be the
  // window itself. The result of the wait is not checked, so a picture is still written after a
  // timeout.
  if (auto* canvas = widget->window()->findChild<EditorCanvas*>(); sharp && canvas && canvas->isVisible())
    test::waitForSharpCanvas(canvas);
  const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR", QStringLiteral("/tmp/zarn-editor-shots"));
  // Saving an image does not create folders, so the whole path is made first; this does nothing if
  // it already exists.
  QDir().mkpath(dir);
  widget->window()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Calls shoot eight times: two themes, two languages and two sizes. The root scope holds the
// in-memory preferences for the whole run and is cleared before prefs goes out of scope.
template <typename Fn>
void eachLook(Fn shoot) {
  platform::MemoryPreferencesStore prefs;
  rootScope().clear();
  rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, prefs);
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      for (const QSize size : {QSize(420, 780), QSize(1280, 820)}) {
        // The look is set before shoot runs, so screens built inside it start out with the right
        // theme and language.
        useLook(dark, language);
        // A width of 420 is below 900 and gives a name such as "dark-es-narrow"; 1280 gives
        // "dark-es-wide". Each combination has its own name, so no picture overwrites another.
        shoot(QStringLiteral("%1-%2-%3").arg(dark ? "dark" : "light", language, size.width() < 900 ? "narrow" : "wide"), size);
      }
    }
  }
  // Later tests in the same process start from light English again, whatever look came last.
  useLook(false, "en");
  rootScope().clear();
}

TEST(EditorShots, DISABLED_CanvasWithOverlays) {
  eachLook([](const QString& look, QSize size) {
    auto screen = test::showEditor("quarterly report.pdf", test::makeFivePagePdf(), EditorTool::rect, size);
    // Both points are fractions of the canvas, so the same drag works at either window size.
    test::dragOnCanvas(*screen, {0.1, 0.3}, {0.45, 0.42});
    screen->selectTool(EditorTool::arrow);
    test::dragOnCanvas(*screen, {0.55, 0.5}, {0.85, 0.35});
    screen->selectTool(EditorTool::highlight);
    test::dragOnCanvas(*screen, {0.1, 0.1}, {0.5, 0.14});
    editor::PageOverlay note(editor::OverlayKind::note);
    // Left equals right and top equals bottom, so this gives only a spot, 55% across and 60% down,
    // with no extent of its own.
    note.rect = {0.55, 0.6, 0.55, 0.6};
    note.text = QStringLiteral("Check the figures");
    note.fontSize = 0.02;
    screen->state().place(note);
    editor::PageOverlay stamp(editor::OverlayKind::stamp);
    stamp.rect = {0.12, 0.7, 0.12, 0.7};
    // The stamp text comes from the translations and changes with the language, while the note
    // text above stays the same in all pictures.
    stamp.text = l10n().editorStampApproved();
    stamp.color = 0xFF1F9D55;
    stamp.fontSize = 0.03;
    screen->state().place(stamp);
    screen->selectTool(EditorTool::rect);
    test::dragOnCanvas(*screen, {0.6, 0.15}, {0.9, 0.25});
    QTest::qWait(250);
    save(screen.get(), "editor-canvas-" + look);
  });
}

// Two hundred overlays of every kind, then one of them dragged through the canvas.
TEST(EditorShots, DISABLED_CanvasWithManyOverlays) {
  eachLook([](const QString& look, QSize size) {
    auto screen = test::showEditor("busy page.pdf", test::makeFivePagePdf(), EditorTool::select, size);
    QImage picture(48, 32, QImage::Format_ARGB32);
    picture.fill(QColor(40, 150, 90));
    for (int i = 0; i < 200; ++i) {
      // The kind repeats every 13 items. As 200 is 15 * 13 + 5, the first five kinds occur 16
      // times and the others 15 times.
      editor::PageOverlay o(editor::OverlayKind(i % 13));
      // Multiplying by 37 and 53 modulo 100 scatters the items without random numbers, so each run
      // gives the same page. Item 1 lands at x = 0.04 + 0.8 * 0.37 = 0.336. The largest x is
      // 0.832, which leaves room for the width of 0.1. Items 100 apart share a position but differ
      // in kind.
      const double x = 0.04 + 0.8 * ((i * 37) % 100) / 100.0;
      const double y = 0.04 + 0.86 * ((i * 53) % 100) / 100.0;
      o.rect = {x, y, x + 0.1, y + 0.04};
      // The vertical offset cycles through -0.02, -0.01, 0 and 0.01, which makes a zigzag of
      // twelve points.
      for (int k = 0; k < 12; ++k) o.points.append(QPointF(x + k * 0.008, y + 0.01 * ((k % 4) - 2)));
      // Ink keeps the full zigzag; the other point kinds are cut down to its two ends.
      if (editor::isPointKind(o.kind) && o.kind != editor::OverlayKind::ink) o.points = {o.points.first(), o.points.last()};
      o.text = QStringLiteral("Note %1").arg(i);
      o.fontSize = 0.014;
      o.color = i % 3 ? 0xFF2040C0u : 0xB0E02020u;
      if (o.kind == editor::OverlayKind::image) o.image = picture;
      screen->state().items().append(o);
    }
    screen->canvas()->update();
    QTest::qWait(100);
    // Drag the rectangle at the middle of the list by a tenth of the page.
    const editor::PageOverlay& dragged = screen->state().items()[2 + 13 * 7];
    // Index 93 has kind 93 % 13 = 2 and its left edge at 0.04 + 0.8 * 0.41 = 0.368. The press
    // lands halfway down that edge. The point is worked out before the drag starts to move the
    // item.
    const QPointF from(dragged.rect.left, (dragged.rect.top + dragged.rect.bottom) / 2);
    test::dragOnCanvas(*screen, from, from + QPointF(0.1, 0.05));
    // A drag can leave its item selected; clearing the selection keeps any marks for it out of the
    // picture.
    screen->state().selectedId.reset();
    screen->canvas()->update();
    QTest::qWait(250);
    save(screen.get(), "editor-canvas-many-" + look);
  });
}

// The canvas right after a zoom step, while its frame is painted whole, and once it lands.
TEST(EditorShots, DISABLED_CanvasAfterAZoomStep) {
  eachLook([](const QString& look, QSize size) {
    auto screen = test::showEditor("quarterly report.pdf", test::makeFivePagePdf(), EditorTool::select, size);
    test::addSampleOverlays(*screen, 60);
    save(screen.get(), "editor-zoom-before-" + look);
    {
      // While the pool is held, the new sharp frame cannot be painted, so the canvas has to show
      // what it has. The inner block matters: the hold must end before the last save, which waits
      // for that frame.
      test::HeldThreadPool held(10000, &editor::BackgroundFrame::repaintPool());
      QTest::mouseClick(screen->zoomInButton(), Qt::LeftButton);
      // Passing false skips the wait for a sharp frame, which could not succeed while the pool is
      // held.
      save(screen.get(), "editor-zoom-stretched-" + look, false);
    }
    save(screen.get(), "editor-zoom-sharp-" + look);
  });
}

TEST(EditorShots, DISABLED_EditTextInspector) {
  eachLook([](const QString& look, QSize size) {
    auto screen = test::showEditor("bill.pdf", test::makeFivePagePdf(), EditorTool::editText, size);
    // Three steps lead from page 1 to page 4, the one page of the fixture with a "Total" line.
    for (int i = 0; i < 3; ++i) screen->goToPage(screen->state().page + 1);
    test::waitFor([&] { return screen->state().blocks.contains(4); });
    QTest::qWait(100);
    save(screen.get(), "editor-edittext-" + look);
    // The const reference to a member of the returned value keeps that value alive until the
    // lambda ends, so the loop does not depend on what the taps do to the state.
    const auto& lines = screen->state().blocks.value(4).lines;
    for (const pdf::TextBlock& b : lines) {
      if (!b.text.contains("Total")) continue;
      test::tapOnCanvas(*screen, {(b.left() + b.right()) / 2, (b.top() + b.bottom()) / 2});
    }
    // If no tap opened the inspector there is no field to type in, and the picture is taken as
    // things stand.
    if (screen->inspectorField()) {
      // With everything selected, the typed text replaces the old amount instead of being added to
      // it.
      screen->inspectorField()->selectAll();
      QTest::keyClicks(screen->inspectorField(), "Total amount: 7,000.00 EUR");
    }
    QTest::qWait(250);
    save(screen.get(), "editor-inspector-" + look);
  });
}

TEST(EditorShots, DISABLED_DialogsAndStartScreen) {
  eachLook([](const QString& look, QSize size) {
    {
      auto screen = test::showEditor("a.pdf", test::makeFivePagePdf(), EditorTool::signature, size);
      QTest::qWait(100);
      save(screen.get(), "editor-signature-tool-" + look);
      SignaturePad* pad = showSignaturePad(screen.get(), {});
      QWidget* area = pad->area();
      QTest::mousePress(area, Qt::LeftButton, {}, QPoint(40, 80));
      // The stroke runs in steps of 10 pixels along a sine wave, at most 25 pixels above or below
      // y = 80. At x = 40 it is at y = 99.
      for (int x = 40; x <= 260; x += 10) QTest::mouseMove(area, QPoint(x, 80 + int(25 * std::sin(x / 18.0))));
      QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(260, 80));
      QTest::qWait(100);
      save(screen.get(), "editor-pad-" + look);
      // The pad is closed before the stamps open, so that it does not show in their picture.
      pad->reject();
      chooseStamp(screen.get(), {});
      QTest::qWait(150);
      save(screen.get(), "editor-stamps-" + look);
      // The call that opened the sheet gave no pointer to keep, so the sheet is found by its type
      // among the children of the screen.
      for (auto* sheet : screen->findChildren<StampSheet*>()) sheet->reject();
      askToLeave(screen.get(), {});
      QTest::qWait(100);
      save(screen.get(), "editor-leave-" + look);
      askEditorText(screen.get(), l10n().editorNoteTitle(), l10n().editorNoteHint(), 2, 5, {});
      QTest::qWait(100);
      save(screen.get(), "editor-note-" + look);
    }
    for (EditorTool tool : {EditorTool::text, EditorTool::signature, EditorTool::redact}) {
      EditorStartScreen start(tool);
      start.resize(size);
      start.show();
      QTest::qWait(100);
      save(&start, QStringLiteral("editor-start-%1-").arg(name(tool)) + look);
    }
    {
      // The bytes start like a PDF but have no usable content, so loading ends in an error text.
      // showEditor does not fit here, as it waits for a loaded page.
      EditorScreen broken(EditorArgs{ViewerArgs{"broken.pdf", std::nullopt, QByteArray("%PDF-1.4 no")}, EditorTool::text});
      broken.resize(size);
      broken.show();
      test::waitFor([&] { return !broken.loadErrorText().isEmpty(); });
      QTest::qWait(50);
      save(&broken, "editor-error-" + look);
    }
  });
}

}  // namespace
}  // namespace zarn
