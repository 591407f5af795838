#pragma once
// Helpers of the shell tests: a window that shows the app's router, the app-wide holders
// reset between tests, event-loop waits and a PDF made in code.
#include "core/platform/accessibility.h"
#include "core/platform/preferences_memory.h"
#include "core/router/router.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/open/open_documents.h"
#include "features/viewer/open/pdf_openers.h"
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace zarn::test {

// Runs the event loop for a while. Widgets given up with deleteLater go as they would
// under a running event loop.
inline void spin(int ms = 30) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  } while (clock.elapsed() < ms);
}

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return true;
}

template <typename T>
bool settle(const QFuture<T>& future, int timeoutMs = 3000) {
  return waitUntil([&] { return future.isFinished(); }, timeoutMs);
}

// A one-page PDF with a filled square, written by hand with a correct cross-reference.
inline QByteArray onePagePdf() {
  const QByteArray content = "1 0 0 rg 20 20 120 160 re f";
  const QList<QByteArray> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Contents 4 0 R >>",
      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (qsizetype off : offsets) pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// The app's router shown in one window for the whole program, over a store in memory.
// Each test starts at "/" with no recent files, no open documents and no search text.
class ShellWindowTest : public ::testing::Test {
protected:
  static QWidget* window() {
    static QWidget* host = [] {
      static platform::MemoryPreferencesStore store;
      rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store);
      auto* w = new QWidget;
      auto* layout = new QVBoxLayout(w);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(appRouter().rootNavigator());
      return w;
    }();
    return host;
  }

  void SetUp() override {
    platform::setReduceMotion(true);
    setCurrentColors(ZarnColors::light());
    setActiveLanguage(QStringLiteral("en"));
    uiChanges()->notify();
    QWidget* w = window();
    settle(read(recentFilesProvider).clear());
    const QList<ViewerArgs> open = read(openDocumentsProvider).state();
    for (const ViewerArgs& doc : open) read(openDocumentsProvider).remove(doc);
    read(searchQueryProvider).set(QString());
    appRouter().go(QStringLiteral("/"));
    resize(1280, 820);
    w->show();
    spin(20);
  }

  void TearDown() override {
    setActiveLanguage(QStringLiteral("en"));
    uiChanges()->notify();
    // Sheets and snack bars left open go with the next test's navigation.
    for (QWidget* child : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child != appRouter().rootNavigator()) child->deleteLater();
    }
    spin(5);
  }

  void resize(int w, int h) {
    window()->resize(w, h);
    spin(20);
  }
};

}  // namespace zarn::test
