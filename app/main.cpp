#include "main.h"

#include "core/platform/host_view.h"
#include "core/platform/missing_files.h"
#include "core/platform/preferences_json.h"
#include "core/router/router.h"
#include "core/settings/language.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/state/unsaved_work.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/system_appearance.h"
#include "core/theme/theme_controller.h"
#include "core/theme/ui_changes.h"
#include "engine/engine.h"
#include "features/onboarding/app_overlays.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/ocr/ocr_service.h"
#include "features/viewer/incoming_files.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImageReader>
#include <QPointer>
#include <QVBoxLayout>
#include <QtDebug>

#include <exception>

namespace zarn {
namespace {

void fill(QWidget* area, QWidget* child) {
  auto* layout = area->layout();
  if (!layout) {
    auto* box = new QVBoxLayout(area);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    layout = box;
  }
  layout->addWidget(child);
}

}  // namespace

// --- ZarnApp ---

ZarnApp::ZarnApp(Options options, QWidget* parent)
    : QWidget(parent),
      asksBeforeWindowCloses_(options.asksBeforeWindowCloses),
      router_(options.router ? options.router : &appRouter()),
      appearance_(std::move(options.appearance)),
      systemLanguages_(std::move(options.systemLanguages)),
      theme_(std::make_unique<ThemeController>()) {
  if (!appearance_) appearance_ = std::make_unique<DesktopAppearance>();
  if (!systemLanguages_) systemLanguages_ = systemPreferredLanguages;
  setWindowTitle(QStringLiteral("Zarn"));

  ThemeModeNotifier& mode = read(themeModeProvider);
  LocaleNotifier& locale = read(localeOverrideProvider);
  connect(&mode, &Notifier::changed, this, &ZarnApp::rebuild);
  connect(&locale, &Notifier::changed, this, &ZarnApp::rebuild);
  connect(appearance_.get(), &SystemAppearance::changed, this, &ZarnApp::rebuild);
  rebuild();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Everything the router shows lies under the app-wide overlays.
  overlays_ = new AppOverlays(router_->rootNavigator(), this);
  layout->addWidget(overlays_);
}

ZarnApp::~ZarnApp() = default;

bool ZarnApp::hasUnsavedWork() const { return router_->hasUnsavedWork(); }

void ZarnApp::askToClose(std::function<void(bool)> done) {
  UnsavedWork::mayDiscardAll()
      .then(this, [done](bool mayClose) {
        if (done) done(mayClose);
      })
      .onFailed(this, [done] {
        if (done) done(false);
      });
}

bool ZarnApp::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) watchWindow();
  return QWidget::event(e);
}

void ZarnApp::watchWindow() {
  QWidget* w = window();
  if (w == watchedWindow_) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = w;
  if (w) w->installEventFilter(this);
}

bool ZarnApp::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Close && watched == watchedWindow_) {
    if (closeAgreed_ || !asksBeforeWindowCloses_) return false;
    QFuture<bool> answer = UnsavedWork::mayDiscardAll();
    if (answer.isFinished() && !answer.isCanceled()) {
      // Nobody had to be asked: the close goes on at once.
      bool mayClose = false;
      try {
        mayClose = answer.result();
      } catch (...) {
      }
      if (mayClose) return false;
      e->ignore();
      return true;
    }
    e->ignore();
    QPointer<ZarnApp> self(this);
    answer.then(this, [self](bool mayClose) {
      if (!self || !mayClose || !self->watchedWindow_) return;
      self->closeAgreed_ = true;
      self->watchedWindow_->close();
      self->closeAgreed_ = false;
    });
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

bool ZarnApp::isDark() const { return theme_->isDark(); }

void ZarnApp::rebuild() {
  try {
    const ThemeMode mode = read(themeModeProvider).state();
    const bool dark =
        mode == ThemeMode::dark || (mode == ThemeMode::system && appearance_->prefersDark());
    const QString language =
        resolveAppLanguage(read(localeOverrideProvider).state(), systemLanguages_());
    const bool languageChanged = language != language_;
    const bool themeChanged = !theme_->isFading() && theme_->isDark() != dark;
    language_ = language;
    setActiveLanguage(language);
    theme_->show(dark);  // announces its own frames
    if (languageChanged && !themeChanged) uiChanges()->notify();
  } catch (const std::exception& e) {
    qWarning("The app view could not apply its settings: %s", e.what());
  }
}

// --- Start-up ---

void appMain(engine::Engine& engine) {
  // 1. The host made the application object; App's name decides its config folder.
  QCoreApplication::setApplicationName(QStringLiteral("Zarn"));

  // 2. The PDF engine's worker, ready before any screen may ask for a page.
  try {
    engine::initPdfEngine();
  } catch (const std::exception& e) {
    qWarning("The PDF engine could not start: %s", e.what());
  }

  // The image plugins the app reads and writes pictures with; it starts without them.
  const QList<QByteArray> formats = QImageReader::supportedImageFormats();
  const struct {
    const char* format;
    const char* package;
    const char* effect;
  } plugins[] = {
      {"svg", "libqt6svg6", "some pictures of the app are left out"},
      {"tiff", "qt6-image-formats-plugins", "images cannot be read or saved as TIFF"},
  };
  for (const auto& plugin : plugins) {
    if (!formats.contains(plugin.format))
      platform::reportMissingFile(QStringLiteral("Qt's %1 image plugin").arg(QString::fromLatin1(plugin.format)),
                                  QString::fromLatin1(plugin.package), QString::fromLatin1(plugin.effect));
  }

  // 3. The preferences, loaded once.
  auto store = std::make_shared<platform::JsonFilePreferencesStore>();
  QObject* app = QCoreApplication::instance();
  store->load().then(app, [store, &engine] {
    try {
      // 4. The root scope, with the loaded store.
      rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store);
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                       [store] { store->waitForWrites(); });

      // 5. The root view, in the host's content area.
      const auto host = engine.registry().get<platform::HostView>(platform::kHostViewService);
      QWidget* area = host ? host->contentArea() : nullptr;
      ZarnApp::Options options;
      // A host's window asks App before it closes (the incoming-files channel below);
      // a window of App's own asks by itself. Either way the same questions, once.
      options.asksBeforeWindowCloses = area == nullptr;
      auto* view = new ZarnApp(std::move(options));
      if (area) {
        fill(area, view);
      } else {
        view->resize(1280, 820);
        view->show();
      }

      // 6. Files handed over by the host; not waited for.
      IncomingFiles::start(engine.messenger());
      // Text recognition is the host's, over its own channel.
      OcrService::attach(&engine.messenger());
      // 7. Back navigation is the app's own on the desktop: nothing to tell the platform.
    } catch (const std::exception& e) {
      qWarning("App could not start: %s", e.what());
    }
  });
}

}  // namespace zarn
