#pragma once
// Small fixtures of the frame tests, made in code.
#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace zarn::test {

// A one-page PDF (pageWidth x pageHeight points) with a filled square, xref included.
inline QByteArray tinyPdf(int pageWidth = 200, int pageHeight = 300) {
  const QByteArray content = "0 0 1 rg 20 20 100 100 re f";
  QList<QByteArray> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(pageWidth) + " " +
          QByteArray::number(pageHeight) + "] /Contents 4 0 R >>",
      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
          "\nendstream",
  };
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype off : offsets) pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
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
