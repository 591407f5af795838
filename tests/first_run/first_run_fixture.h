/*
 * Runs a real ZarnApp inside the test process, so that a test can start, inspect, stop and restart
 * it over one preferences file. A test may seed that file first. start() then loads the store,
 * puts it in the root scope, and builds the router and the view on top; stop() takes them down
 * again. Nothing runs the event loop in the background, so timers, deferred deletes and queued
 * calls advance only while a helper such as spin or waitUntil pumps events.
 */
#pragma once
// The whole app view started over a preferences file in a temporary folder, as main starts
// it, and started again over the same file; a fake host on the incoming-files channel.
#include "core/platform/accessibility.h"
#include "core/platform/preferences_json.h"
#include "core/router/router.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/system_appearance.h"
#include "engine/engine.h"
#include "engine/method_channel.h"
#include "features/onboarding/app_overlays.h"
#include "features/onboarding/guided_tour.h"
#include "features/viewer/incoming_files.h"
#include "main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zarn::test {

inline void spin(int ms) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents leaves deleteLater objects alone when called outside a running event loop, so
    // they are flushed by hand. The do-while gives at least one pass, even for 0 ms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  } while (clock.elapsed() < ms);
}

// The condition is tested before the clock, so one that already holds returns true without
// handling a single event.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 4000) {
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

template <class T>
bool settle(const QFuture<T>& f, int timeoutMs = 4000) {
  return waitUntil([&] { return f.isFinished(); }, timeoutMs);
}

class FirstRunTest : public ::testing::Test {
protected:
  // Reduced motion is process-wide state, so it is set again for each test.
  void SetUp() override {
    platform::setReduceMotion(true);
    ASSERT_TRUE(folder_.isValid());
  }

  void TearDown() override { stop(); }

  QString prefsPath() const { return QDir(folder_.path()).filePath(QStringLiteral("preferences.json")); }

  // What the app finds on disk at its next start.
  void writePrefs(const QJsonObject& values) { writeRaw(QJsonDocument(values).toJson()); }
  void writeRaw(const QByteArray& bytes) {
    QFile f(prefsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // The file as JSON; an empty object when it is missing or not sound.
  QJsonObject storedPrefs() {
    // Writes may still be queued; without this wait the file could show the values from before the
    // last change.
    if (store_) store_->waitForWrites();
    QFile f(prefsPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    sound_ = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
  }
  bool lastReadWasSound() const { return sound_; }

  // Starts the app as main does: load the store, supply it, show the root view.
  void start(QSize size = QSize(1280, 820)) {
    // Calling start() twice in one test therefore acts as a second launch over the same file.
    stop();
    store_ = std::make_shared<platform::JsonFilePreferencesStore>(folder_.path());
    // The load has to finish before the view is built, or first-run decisions would be taken from
    // an empty store.
    ASSERT_TRUE(settle(store_->load()));
    rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store_);
    router_ = std::make_unique<Router>(appRouteTable());
    IncomingFiles::resetForTesting();
    IncomingFiles::start(engine_.messenger(), router_.get());
    ZarnApp::Options options;
    options.router = router_.get();
    // systemDark_ is read once here, so a test sets it before start(); systemLanguages_ is read at
    // each call of the lambda below.
    options.appearance = std::make_unique<FixedAppearance>(systemDark_);
    options.systemLanguages = [this] { return systemLanguages_; };
    app_ = std::make_unique<ZarnApp>(std::move(options));
    app_->resize(size);
    app_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app_.get()));
  }

  void stop() {
    // Makes a second call harmless, as when a test stops the app itself and TearDown follows.
    if (!app_) return;
    if (store_) store_->waitForWrites();
    // The view goes before the router because it was given a raw pointer to it; spin(5) then runs
    // pending deletes while the router still exists.
    app_.reset();
    spin(5);
    router_.reset();
    IncomingFiles::resetForTesting();
    rootScope().clear();
    store_.reset();
  }

  // Waits until the splash has played.
  bool pastSplash(int timeoutMs = 4000) {
    return waitUntil([this] { return app_->overlays()->splashDone(); }, timeoutMs);
  }

  Router& router() { return *router_; }
  QWidget* screen() const {
    RoutePage* page = router_->topPage();
    return page ? page->screen() : nullptr;
  }
  template <class T>
  T* screenAs() const {
    return qobject_cast<T*>(screen());
  }
  // Runs the host side of the incoming-files channel.
  void answerHost(engine::MethodCallHandler handler) {
    host_ = std::make_unique<engine::MethodChannel>(IncomingFiles::kChannel, engine_.hostMessenger());
    host_->setMethodCallHandler(std::move(handler));
  }

  // Members are destroyed in reverse order, so the folder outlives the store that writes into it
  // and engine_ outlives host_.
  QTemporaryDir folder_;
  bool sound_ = false;
  bool systemDark_ = false;
  QStringList systemLanguages_{QStringLiteral("en-US")};
  engine::Engine engine_;
  std::unique_ptr<engine::MethodChannel> host_;
  std::shared_ptr<platform::JsonFilePreferencesStore> store_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<ZarnApp> app_;
};

}  // namespace zarn::test
