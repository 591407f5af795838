// zarn_shot: builds App's root view at a size, theme and language, shows a route in it and
// writes the picture to a PNG.
//
//   zarn_shot --route /tools --theme dark --lang es --size 1280x820 --out /tmp/x.png
#include "core/platform/accessibility.h"
#include "core/platform/preferences_memory.h"
#include "core/router/router.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/system_appearance.h"
#include "main.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

void settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

int fail(const QString& message) {
  QTextStream(stderr) << "zarn_shot: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Writes a PNG of App's root view."));
  parser.addHelpOption();
  const QCommandLineOption route(QStringLiteral("route"), QStringLiteral("Location to show."),
                                 QStringLiteral("location"), QStringLiteral("/"));
  const QCommandLineOption theme(QStringLiteral("theme"),
                                 QStringLiteral("light, dark or system."),
                                 QStringLiteral("mode"), QStringLiteral("light"));
  const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("en or es."),
                                QStringLiteral("code"), QStringLiteral("en"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("WIDTHxHEIGHT."),
                                QStringLiteral("size"), QStringLiteral("1280x820"));
  const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG to write."),
                               QStringLiteral("file"));
  const QCommandLineOption systemDark(QStringLiteral("system-dark"),
                                      QStringLiteral("The desktop prefers dark."));
  parser.addOptions({route, theme, lang, size, out, systemDark});
  parser.process(app);

  if (!parser.isSet(out)) return fail(QStringLiteral("--out is required"));
  const auto dims = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(parser.value(size));
  if (!dims.hasMatch()) return fail(QStringLiteral("--size must look like 1280x820"));
  const QSize area(dims.captured(1).toInt(), dims.captured(2).toInt());

  // Pictures show end states: no transitions.
  zarn::platform::setReduceMotion(true);

  zarn::platform::MemoryPreferencesStore store(QJsonObject{
      {zarn::kThemeModeKey, parser.value(theme)},
      {zarn::kLocaleKey, parser.value(lang)},
      {QStringLiteral("onboarding_done_v1"), true},
      {QStringLiteral("tour_done_v1"), true},
  });
  zarn::rootScope().overrideWith<zarn::platform::PreferencesStore>(zarn::sharedPrefsProvider,
                                                                  store);

  zarn::ZarnApp::Options options;
  options.appearance = std::make_unique<zarn::FixedAppearance>(parser.isSet(systemDark));
  options.systemLanguages = [] { return QStringList{}; };
  zarn::ZarnApp view(std::move(options));
  view.resize(area);
  view.show();
  if (parser.value(route) != QLatin1String("/")) view.router().go(parser.value(route));
  settle(150);

  const QPixmap picture = view.grab();
  if (!picture.save(parser.value(out), "PNG")) {
    return fail(QStringLiteral("cannot write %1").arg(parser.value(out)));
  }
  QTextStream(stdout) << parser.value(out) << " " << view.router().topLocation() << "\n";
  return 0;
}
