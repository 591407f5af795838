#pragma once
// Small fixtures of the frame tests, made in code.
#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "support/pdf_fixture.h"

#include <QByteArray>

#include <memory>

namespace zarn::test {

// A one-page PDF (pageWidth x pageHeight points) with a filled square, xref included.
inline QByteArray tinyPdf(int pageWidth = 200, int pageHeight = 300) {
  PdfObjects pdf;
  pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(pageWidth) + " " +
          QByteArray::number(pageHeight) + "] /Contents 4 0 R >>");
  pdf.addStream({}, "0 0 1 rg 20 20 100 100 re f");
  return pdf.file(1, "1.4");
}

// A scope of its own with a preferences store held in memory.
struct TestScope {
  platform::MemoryPreferencesStore store;
  Scope scope;
  TestScope() { scope.overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store); }
};

}  // namespace zarn::test

#include "core/router/router.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QPainter>
#include <QWidget>

namespace zarn::test {

// The app router's pages shown in a window of their own, as on screen.
inline QWidget* routerWindow() {
  static QWidget* window = [] {
    auto* w = new QWidget;
    w->resize(900, 700);
    QWidget* nav = appRouter().rootNavigator();
    nav->setParent(w);
    nav->setGeometry(w->rect());
    w->show();
    return w;
  }();
  return window;
}

// A window filled with the page background, for views under test.
class Backdrop : public QWidget {
public:
  explicit Backdrop(QSize size) {
    resize(size);
    QObject::connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
  }

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), rc(this).background); }
};

// Switches the palette and the language for the views that watch them.
inline void applyLook(bool dark, const char* language) {
  setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
  setActiveLanguage(QString::fromLatin1(language));
  uiChanges()->notify();
}

// Saves a picture of the widget when ZARN_SHOT_DIR names a folder (for looking at views).
inline void saveShot(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace zarn::test
