// Draws every shared control in one window, in both themes and both languages, and writes
// the pictures for a person to look at (ZARN_GALLERY_DIR, else the temporary folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QGridLayout>
#include <QPainter>
#include <QTest>

#include "core/widgets/badges.h"
#include "core/widgets/brand.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/motion.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/section_header.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "core/widgets/tool_tile.h"
#include "core/widgets/tooltip.h"
#include "core/widgets/upload_prompt.h"
#include "widgets_fixture.h"

using namespace zarn;

namespace {

// Plain themed window surface, used both for the tall gallery page and for the small window behind
// the sheet and dialog. Because it fills its whole rect, any area the controls leave free shows
// the theme background, which the pixel check in the test relies on.
class Page : public QWidget {
public:
  using QWidget::QWidget;

protected:
  // The colours are looked up at each paint rather than stored. The temporary QPainter ends with
  // the statement, so painting is finished before the function returns.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), rc(this).background); }
};

// The values are 0xAARRGGBB, and fromRgba keeps the alpha byte, so the leading FF is what makes
// them opaque. For example 0xFF7A55E0 gives red 122, green 85, blue 224.
const QColor kViolet = QColor::fromRgba(0xFF7A55E0), kCoral = QColor::fromRgba(0xFFE0603F),
             kBlue = QColor::fromRgba(0xFF2F6FEB), kTeal = QColor::fromRgba(0xFF0F8E86),
             kGreen = QColor::fromRgba(0xFF16845B), kAmber = QColor::fromRgba(0xFFC77A0B),
             kPink = QColor::fromRgba(0xFFC93F85);

// Lays the items out from left to right in one holder widget. Callers pass freshly made widgets
// without a parent; adding them to the holder's layout makes them its children, so they are freed
// together with the parent given here.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> items, int spacing = 12) {
  auto* w = new QWidget(parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(spacing);
  // Stretch 0 with vertical centring leaves each item at its own height, so a 20 px badge sits on
  // the middle line of a 48 px logo instead of being pulled to the row's height.
  for (QWidget* i : items) h->addWidget(i, 0, Qt::AlignVCenter);
  // The trailing stretch takes up the spare width and keeps the items packed at the left.
  h->addStretch(1);
  return w;
}

// The colour is passed as a function of the palette, not as a fixed value, so the same caption
// works in both themes. Captions name classes and states and stay in English in both languages.
QWidget* caption(const QString& text) {
  auto* t = new TextView(text, 12, 600, [](const ZarnColors& c) { return c.textTertiary; });
  return t;
}

// The gallery: every control with its main states.
Page* buildGallery(bool spanish) {
  // The page has no parent, so the caller owns it and everything added below.
  auto* page = new Page;
  // With this width and side margins of 28, the content is 1180 - 56 = 1124 px wide. The margins
  // also keep the page's corner free of controls.
  page->resize(1180, 1480);
  auto* col = new QVBoxLayout(page);
  col->setContentsMargins(28, 24, 28, 24);
  col->setSpacing(14);

  // The callbacks in the gallery are empty: the controls are only drawn, and a callback is given
  // where the control should look usable.
  auto* trailing = new FilledButton(spanish ? QStringLiteral("Ver todo") : QStringLiteral("See all"), [] {});
  col->addWidget(new SectionHeader(spanish ? QStringLiteral("Controles compartidos")
                                           : QStringLiteral("Shared controls"),
                                   trailing));
  // The chip's label comes from l10n(), while the other texts follow the spanish flag. The flag
  // must therefore match the language the test has set up, or one picture would mix two languages.
  col->addWidget(row(page, {new ZarnLogo(48), new ZarnWordmark(26), new ZarnLogo(32),
                            new ZarnWordmark(24), new PdfBadge(48), new PdfBadge(20),
                            new NewChip(l10n().newChipLabel())}));

  col->addWidget(caption(QStringLiteral("PrimaryButton: enabled / icon / busy / disabled / focused")));
  // Kept in a variable because it gets an object name at the end of this function; the test looks
  // it up by that name to give it the focus once the window is up.
  auto* focused = new PrimaryButton(spanish ? QStringLiteral("Guardar") : QStringLiteral("Save"), [] {});
  // The order follows the caption: the busy button has true as its last argument, and the disabled
  // one is the one built without a callback. A FilledButton closes the row for comparison.
  col->addWidget(row(page, {new PrimaryButton(spanish ? QStringLiteral("Unir PDF") : QStringLiteral("Merge PDF"), [] {}),
                            new PrimaryButton(spanish ? QStringLiteral("Abrir PDF") : QStringLiteral("Open PDF"), [] {},
                                              icons::folder_open),
                            new PrimaryButton(spanish ? QStringLiteral("Procesando…") : QStringLiteral("Working…"), [] {},
                                              icons::check, true),
                            new PrimaryButton(spanish ? QStringLiteral("Desactivado") : QStringLiteral("Disabled")),
                            focused,
                            new FilledButton(QStringLiteral("Filled"), [] {})}));

  col->addWidget(caption(QStringLiteral("ToolIcon plain / ToolIcon with picture / ToolArt fallback")));
  // The first five icons pass true and are the plain ones; the next three repeat the merge, split
  // and lock icons at the same size without it, so both looks can be compared in one row. The
  // ToolArt items cover a given name, no name, and a name chosen to be missing.
  col->addWidget(row(page, {new ToolIcon(icons::call_merge, kViolet, 44, true),
                            new ToolIcon(icons::call_split, kCoral, 44, true),
                            new ToolIcon(icons::lock, kAmber, 44, true),
                            new ToolIcon(icons::compare, kPink, 44, true),
                            new ToolIcon(icons::home, kBlue, 24, true),
                            new ToolIcon(icons::call_merge, kViolet, 44),
                            new ToolIcon(icons::call_split, kCoral, 44),
                            new ToolIcon(icons::lock, kAmber, 44),
                            new ToolArt(icons::compare, kPink, QStringLiteral("compare"), 56),
                            new ToolArt(icons::grid_on, kPink, std::nullopt, 56),
                            new ToolArt(icons::settings, kTeal, QStringLiteral("missing"), 56),
                            new ToolArt(icons::edit_note, kBlue, std::nullopt, 24)},
                     16));

  col->addWidget(caption(QStringLiteral("ToolTile regular / compact")));
  auto* tiles = new QWidget(page);
  // All six tiles share row 0: columns 0 to 2 hold the regular form, columns 3 to 5 the compact
  // one.
  auto* grid = new QGridLayout(tiles);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(10);
  // Used on the first and the last tile, so the label appears once on a regular tile and once on a
  // compact one.
  const QString newLabel = l10n().newChipLabel();
  grid->addWidget(new ToolTile(icons::layers_clear, kTeal,
                               spanish ? QStringLiteral("Aplanar PDF") : QStringLiteral("Flatten PDF"),
                               spanish ? QStringLiteral("Fija anotaciones y formularios")
                                       : QStringLiteral("Lock annotations and forms"),
                               [] {}, false, newLabel),
                  0, 0);
  // A long description shows how a regular tile copes with more text than its neighbours.
  grid->addWidget(new ToolTile(icons::grid_on, kPink,
                               spanish ? QStringLiteral("Pixelar zonas") : QStringLiteral("Pixelate areas"),
                               spanish ? QStringLiteral("Oculta rostros, placas o datos arrastrando sobre la imagen.")
                                       : QStringLiteral("Hide faces, plates or data by dragging over the image."),
                               [] {}, false),
                  0, 1);
  // An empty description here shows a regular tile with a title alone.
  grid->addWidget(new ToolTile(icons::swap_vert, kBlue,
                               spanish ? QStringLiteral("Invertir páginas") : QStringLiteral("Reverse pages"),
                               QString(), [] {}, false),
                  0, 2);
  grid->addWidget(new ToolTile(icons::call_merge, kViolet,
                               spanish ? QStringLiteral("Unir PDF") : QStringLiteral("Merge PDF"), QString(),
                               [] {}, true),
                  0, 3);
  // The longer title, above all in Spanish, tests the narrow compact form.
  grid->addWidget(new ToolTile(icons::photo_size_select_small, kGreen,
                               spanish ? QStringLiteral("Marca de agua en imagen") : QStringLiteral("Image watermark"),
                               QString(), [] {}, true),
                  0, 4);
  grid->addWidget(new ToolTile(icons::text_snippet, kGreen,
                               spanish ? QStringLiteral("Extraer texto") : QStringLiteral("Extract text"), QString(),
                               [] {}, true, newLabel),
                  0, 5);
  // Equal stretch shares the width evenly as long as no tile needs more: 1124 px less five gaps of
  // 10 leaves 1074, or 179 px for each of the six columns.
  for (int c = 0; c < 6; ++c) grid->setColumnStretch(c, 1);
  grid->setRowMinimumHeight(0, 140);
  col->addWidget(tiles);

  auto* lower = new QWidget(page);
  auto* lowerRow = new QHBoxLayout(lower);
  lowerRow->setContentsMargins(0, 0, 0, 0);
  lowerRow->setSpacing(16);
  auto* empty = new EmptyState(icons::inbox,
                               spanish ? QStringLiteral("Aún no hay archivos recientes")
                                       : QStringLiteral("No recent files yet"),
                               spanish ? QStringLiteral("Abre un PDF y aparecerá aquí para volver a él rápido.")
                                       : QStringLiteral("Open a PDF and it will show up here."),
                               spanish ? QStringLiteral("Abrir PDF") : QStringLiteral("Open PDF"), [] {});
  // The three panels have the same stretch, so they share 1124 - 2 × 16 = 1092 px, about 364 px
  // each.
  lowerRow->addWidget(empty, 1);
  UploadPrompt::Options normal;
  normal.title = spanish ? QStringLiteral("Elige un PDF") : QStringLiteral("Choose a PDF");
  normal.onTap = [] {};
  lowerRow->addWidget(new UploadPrompt(normal), 1);
  // Copied after the title and callback are set, so the highlighted prompt differs from the normal
  // one only in its highlight and accent.
  UploadPrompt::Options hot = normal;
  hot.highlighted = true;
  hot.accent = kTeal;
  lowerRow->addWidget(new UploadPrompt(hot), 1);
  col->addWidget(lower);

  col->addWidget(caption(QStringLiteral("Skeleton / FadeSlideIn")));
  auto* skel = new QWidget(page);
  auto* skelRow = new QHBoxLayout(skel);
  skelRow->setContentsMargins(0, 0, 0, 0);
  for (double r : {4.0, 12.0, 24.0}) {
    auto* s = new Skeleton(r);
    // The fixed size keeps the layout from stretching the placeholders, so they differ only in the
    // value passed to the constructor.
    s->setFixedSize(160, 48);
    skelRow->addWidget(s);
  }
  // Under the reduced motion the test asks for, this is at its end state as soon as it is shown,
  // so the picture cannot catch it half faded.
  skelRow->addWidget(new FadeSlideIn(new TextView(spanish ? QStringLiteral("Entró con animación")
                                                          : QStringLiteral("Faded in"),
                                                  16, 600, {})));
  skelRow->addStretch(1);
  col->addWidget(skel);
  // Takes the height left over at the bottom; without it the layout would spread that space among
  // the rows.
  col->addStretch(1);

  // Must stay the same as the name the test passes to findChild, whose result is used without a
  // null check.
  focused->setObjectName(QStringLiteral("focused"));
  return page;
}

QString galleryDir() {
  const QString dir = qEnvironmentVariableIsSet("ZARN_GALLERY_DIR")
                          ? qEnvironmentVariable("ZARN_GALLERY_DIR")
                          : QDir::temp().filePath(QStringLiteral("zarn-widgets-gallery"));
  // mkpath also creates missing parent folders and succeeds if the folder is already there. Its
  // result is not looked at here; a folder that cannot be made shows up as a failed save in the
  // test.
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

// Runs four passes, two themes by two languages, and writes three pictures in each: the page, the
// sheet and the dialog. That makes twelve files, whose names are the same on each run. The checks
// cover window exposure, saving and one background pixel; the look of the controls is left to the
// person viewing them.
TEST(Gallery, DrawsEveryControlInBothThemesAndLanguages) {
  const QString dir = galleryDir();
  for (bool dark : {false, true})
    for (const char* lang : {"en", "es"}) {
      // Declared before the windows so that it is destroyed after them: they live and die under
      // the theme and language they were built with. Reduced motion makes the pictures independent
      // of when they are taken.
      test::UiScope ui(dark, QString::fromLatin1(lang), /*reduceMotion=*/true);
      // The wrapper compares the characters; a bare == on two const char* would compare addresses.
      const bool spanish = QLatin1String(lang) == QLatin1String("es");
      // A failed ASSERT returns from the test at once, and the smart pointer still frees the page
      // then.
      std::unique_ptr<Page> page(buildGallery(spanish));
      page->show();
      page->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
      // Done only after the window is exposed and asked to be active. The Tab reason makes the
      // focus arrive as it would from the keyboard.
      page->findChild<PrimaryButton*>(QStringLiteral("focused"))->setFocus(Qt::TabFocusReason);
      // The final 0 means no time limit, so the bar cannot vanish before the picture is taken.
      showSnackBar(page.get(), spanish ? QStringLiteral("Lista de recientes borrada.")
                                       : QStringLiteral("Recent files list cleared."),
                   {spanish ? QStringLiteral("Deshacer") : QStringLiteral("Undo"), [] {}, 0});
      // Built directly instead of by hovering, which would need a real wait. As a child of the
      // page it is part of the page's picture and is freed with it.
      auto* tip = new ToolTipBubble(page.get(), spanish ? QStringLiteral("Ajustes") : QStringLiteral("Settings"));
      tip->setGeometry(QRect(QPoint(980, 30), tip->sizeHint()));
      tip->show();
      // Lets pending layout and paint events run before the picture is taken.
      QCoreApplication::processEvents();
      // In the dark Spanish pass this ends in gallery-dark-es; each picture then adds its own
      // ending. Passing all three values in one arg call means a percent sign in the folder name
      // is not taken for a placeholder.
      const QString base = QStringLiteral("%1/gallery-%2-%3").arg(dir, dark ? "dark" : "light", lang);
      const QImage shot = page->grab().toImage();
      ASSERT_TRUE(shot.save(base + QStringLiteral(".png")));
      // The point (2, 2) lies inside the margins of 28 and 24, so no control covers it and it
      // shows the page's own fill.
      EXPECT_EQ(shot.pixelColor(2, 2).rgb(), rc().background.rgb());

      // The modal surfaces over a smaller window.
      std::unique_ptr<Page> small(new Page);
      small->resize(720, 560);
      small->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(small.get()));
      auto* sheet = new BottomSheet(small.get());
      auto* sheetBody = new QWidget;
      auto* sheetCol = new QVBoxLayout(sheetBody);
      sheetCol->setContentsMargins(16, 20, 16, 16);
      auto* title = new TextView(spanish ? QStringLiteral("¿Qué quieres hacer?") : QStringLiteral("What do you want to do?"),
                                 18, 700, {});
      title->setAlignment(Qt::AlignCenter);
      sheetCol->addWidget(title);
      sheetCol->addWidget(new PrimaryButton(spanish ? QStringLiteral("Abrir PDF") : QStringLiteral("Open PDF"), [] {},
                                            icons::folder_open),
                          0, Qt::AlignHCenter);
      sheetCol->addWidget(row(sheetBody, {new ToolIcon(icons::call_merge, kViolet, 44),
                                          new ToolIcon(icons::call_split, kCoral, 44),
                                          new ToolIcon(icons::view_module, kBlue, 44)}));
      // The content is complete before the sheet opens, so the sheet is laid out around its final
      // size.
      sheet->setSheetContent(sheetBody);
      sheet->open();
      QCoreApplication::processEvents();
      ASSERT_TRUE(small->grab().save(base + QStringLiteral("-sheet.png")));
      // Closed before the dialog opens, so the next picture shows the dialog alone over the
      // window.
      sheet->reject();

      auto* dialog = new DialogFrame(small.get());
      auto* dialogBody = new QWidget;
      auto* dialogCol = new QVBoxLayout(dialogBody);
      dialogCol->setContentsMargins(24, 24, 24, 24);
      dialogCol->addWidget(new TextView(spanish ? QStringLiteral("Completado") : QStringLiteral("Done"), 18, 700, {}));
      auto* msg = new TextView(spanish ? QStringLiteral("Guardado en Descargas") : QStringLiteral("Saved to Downloads"), 14,
                               400, [](const ZarnColors& c) { return c.textSecondary; });
      msg->setWordWrap(true);
      dialogCol->addWidget(msg);
      dialogCol->addWidget(new PrimaryButton(spanish ? QStringLiteral("Volver a editar") : QStringLiteral("Keep editing"),
                                             [] {}),
                           0, Qt::AlignRight);
      dialog->setContent(dialogBody);
      dialog->open();
      QCoreApplication::processEvents();
      ASSERT_TRUE(small->grab().save(base + QStringLiteral("-dialog.png")));
      dialog->reject();
      hideSnackBar(page.get());
      // Runs the pending deleteLater calls now, while both windows and the theme scope still
      // exist. processEvents by itself does not do this from within a test body.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
