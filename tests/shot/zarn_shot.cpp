// zarn_shot: builds App's root view at a size, theme and language, shows a route in it and
// writes the picture to a PNG.
//
//   zarn_shot --route /tools --theme dark --lang es --size 1280x820 --out /tmp/x.png
//
// The extra location "/_controls" shows the standard widgets in the theme.
//
// --overlay shows a first-run layer over the route: "splash", "onboarding" (with --step,
// the page from 0), "tour" (with --step, the stop from 0) or "whatsnew"; or an account
// dialog: "signin" (step 0 the first view, 1 the e-mail form with a failed check, 2 the
// sign-in form), "profile" (for the signed-in user; step 1 asks to delete the account),
// or "blueprint", which writes the
// sign-in illustration alone at --size with --step as the percentage of its run.
// --signed-in starts with a stored session (Ana Ruiz, ana@example.org).
#include "core/platform/accessibility.h"
#include "core/platform/credential_store_fake.h"
#include "features/account/account_state.h"
#include "features/account/blueprint_intro.h"
#include "features/account/profile_dialog.h"
#include "features/account/sign_in_dialog.h"
#include <QAbstractButton>
#include <QPainter>
#include "core/platform/preferences_memory.h"
#include "core/router/router.h"
#include "core/settings/language.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/system_appearance.h"
#include "features/onboarding/app_overlays.h"
#include "features/onboarding/guided_tour.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/viewer/open/open_documents.h"
#include "features/whatsnew/domain/whats_new_state.h"
#include "main.h"

#include <QFile>
#include <QFileInfo>

#include "l10n/app_localizations.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <QVBoxLayout>

#include <cstdio>

namespace {

// Renders the app's root view without user input and saves it as a PNG. main turns the options
// into stored preferences and provider state, builds the router and the view on top of them,
// navigates, opens the requested layer and grabs the picture. State has to be in place before the
// view is built, and the event loop runs only inside settle(), so each step that relies on timers
// or posted events is followed by a wait. The "blueprint" layer skips all this and paints straight
// into an image. Failures print to stderr and exit with 2.
void settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

QPushButton* button(const char* label, const char* kind, bool enabled = true,
                    bool checked = false) {
  auto* b = new QPushButton(QString::fromUtf8(label));
  // The theme tells kinds of widget apart by this property. A null kind leaves it unset, which
  // gives the plain filled button.
  if (kind) b->setProperty("zarnKind", QString::fromLatin1(kind));
  b->setEnabled(enabled);
  if (checked) {
    // A button has to be checkable first, because setChecked does nothing on one that is not.
    b->setCheckable(true);
    b->setChecked(true);
  }
  return b;
}

// The standard widgets as the theme draws them.
QWidget* controls(const zarn::RouteState&) {
  auto* page = new QWidget();
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(32, 32, 32, 32);
  grid->setSpacing(16);
  // Only the last cell of each line advances the row: the locale label takes row 0, and the four
  // buttons after it share row 1.
  int row = 0;
  grid->addWidget(new QLabel(zarn::l10n().localeName()), row++, 0, 1, 4);
  grid->addWidget(button("Filled", nullptr), row, 0);
  grid->addWidget(button("Disabled", nullptr, false), row, 1);
  grid->addWidget(button("Outlined", "outlined"), row, 2);
  grid->addWidget(button("Text", "text"), row++, 3);
  grid->addWidget(button("Chip", "chip"), row, 0);
  grid->addWidget(button("Selected chip", "chip", true, true), row, 1);
  auto* on = new QCheckBox(QStringLiteral("On"));
  on->setChecked(true);
  grid->addWidget(on, row, 2);
  grid->addWidget(new QCheckBox(QStringLiteral("Off")), row++, 3);
  auto* field = new QLineEdit();
  field->setPlaceholderText(QStringLiteral("Hint text"));
  grid->addWidget(field, row, 0, 1, 2);
  auto* error = new QLineEdit(QStringLiteral("Wrong"));
  // Marks the field as wrong for the theme; no validator runs here.
  error->setProperty("zarnError", true);
  grid->addWidget(error, row, 2);
  auto* combo = new QComboBox();
  combo->addItems({QStringLiteral("Word"), QStringLiteral("Excel")});
  grid->addWidget(combo, row++, 3);
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setValue(40);
  grid->addWidget(slider, row, 0, 1, 2);
  auto* radio = new QRadioButton(QStringLiteral("Radio"));
  radio->setChecked(true);
  grid->addWidget(radio, row++, 2);
  auto* card = new QFrame();
  card->setProperty("zarnKind", QStringLiteral("card"));
  card->setMinimumHeight(80);
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->addWidget(new QLabel(QStringLiteral("Card")));
  grid->addWidget(card, row, 0, 1, 2);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  grid->addWidget(box, row++, 2, 1, 2);
  // The row is now one past the last widgets. Giving it the stretch sends spare height there and
  // keeps the widgets together at the top.
  grid->setRowStretch(row, 1);
  return page;
}

int fail(const QString& message) {
  QTextStream(stderr) << "zarn_shot: " << message << "\n";
  // Returned so that main can write "return fail(...)". The message goes to stderr, which leaves
  // stdout to the result line.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform while QApplication is constructed, so this has to come first. A value
  // already in the environment wins, which lets the tool run on a real display.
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
  const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("en, es or system."),
                                QStringLiteral("code"), QStringLiteral("en"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("WIDTHxHEIGHT."),
                                QStringLiteral("size"), QStringLiteral("1280x820"));
  const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG to write."),
                               QStringLiteral("file"));
  const QCommandLineOption systemDark(QStringLiteral("system-dark"),
                                      QStringLiteral("The desktop prefers dark."));
  const QCommandLineOption docs(QStringLiteral("docs"),
                                QStringLiteral("Comma-separated names of documents shown as open."),
                                QStringLiteral("names"));
  const QCommandLineOption pdf(QStringLiteral("pdf"),
                               QStringLiteral("A PDF handed over to the tool shown."),
                               QStringLiteral("file"));
  const QCommandLineOption wait(QStringLiteral("settle"),
                                QStringLiteral("Milliseconds to let the screen settle."),
                                QStringLiteral("ms"), QStringLiteral("150"));
  const QCommandLineOption pushed(QStringLiteral("push"),
                                 QStringLiteral("Push the location over home instead of going there."));
  const QCommandLineOption overlay(QStringLiteral("overlay"),
                                   QStringLiteral("splash, onboarding, tour or whatsnew."),
                                   QStringLiteral("layer"));
  const QCommandLineOption step(QStringLiteral("step"), QStringLiteral("Onboarding page or tour stop."),
                                QStringLiteral("n"), QStringLiteral("0"));
  const QCommandLineOption signedIn(QStringLiteral("signed-in"),
                                    QStringLiteral("Start with a stored account session."));
  parser.addOptions({route, theme, lang, size, out, systemDark, docs, pdf, wait, pushed, overlay, step, signedIn});
  // Handles --help and unknown options by itself and ends the program there.
  parser.process(app);

  if (!parser.isSet(out)) return fail(QStringLiteral("--out is required"));
  // Both ends are anchored, so the whole value must be digits, a small x and digits: "1280x820"
  // gives 1280 and 820, while "1280x" and "1280X820" are refused.
  const auto dims = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(parser.value(size));
  if (!dims.hasMatch()) return fail(QStringLiteral("--size must look like 1280x820"));
  const QSize area(dims.captured(1).toInt(), dims.captured(2).toInt());

  // Pictures show end states: no transitions.
  zarn::platform::setReduceMotion(true);

  // "--lang system" follows the desktop's languages (LANGUAGE, LANG), as the app does.
  const bool systemLanguage = parser.value(lang) == QLatin1String("system");
  // Empty when --overlay is not given, so none of the layer branches below is taken.
  const QString layer = parser.value(overlay);
  // First-run layers are marked as done unless they are the one asked for. Without --overlay both
  // flags are true, so neither layer covers the route.
  QJsonObject prefs{
      {zarn::kThemeModeKey, parser.value(theme)},
      {zarn::kOnboardingDoneKey, layer != QLatin1String("onboarding")},
      {zarn::kTourDoneKey, layer != QLatin1String("tour")},
  };
  // With "system" the key stays out, so no stored choice stands in the way of the desktop's
  // languages.
  if (!systemLanguage) prefs.insert(zarn::kLocaleKey, parser.value(lang));
  // Storing the current version as seen keeps the news closed; leaving the key out lets them open.
  if (layer != QLatin1String("whatsnew")) prefs.insert(zarn::kWhatsNewSeenKey, zarn::kWhatsNewVersion);
  if (layer == QLatin1String("blueprint")) {
    QImage picture(area, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Clearing them also keeps the area outside the rounded
    // edge transparent in the PNG.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The step is a percentage here, so 40 becomes 0.4 of the run. It is read as a double, so 12.5
    // works too.
    const double t = parser.value(step).toDouble() / 100.0;
    zarn::paintRoundedRight(painter, QRectF(QPointF(0, 0), QSizeF(area)), 26,
                            [&](QPainter& q) { zarn::paintBlueprint(q, QSizeF(area), t); });
    // Painting has to be finished before the image is saved.
    painter.end();
    if (!picture.save(parser.value(out), "PNG")) return fail(QStringLiteral("cannot write %1").arg(parser.value(out)));
    return 0;
  }
  // Static, so the address handed over in the next line stays valid after main's own locals are
  // gone.
  static zarn::platform::MemoryCredentialStore credentials;
  zarn::platform::setCredentialStore(&credentials);
  // The profile dialog needs a user, so that layer implies --signed-in. The session goes into the
  // preferences and the refresh item into the credential store.
  if (parser.isSet(signedIn) || layer == QLatin1String("profile")) {
    prefs.insert(QString::fromLatin1(zarn::kAccountSessionKey),
                 QStringLiteral(R"({"uid":"u1","email":"ana@example.org","name":"Ana Ruiz","photo":null})"));
    credentials.write(QString::fromLatin1(zarn::kAccountRefreshItem), QStringLiteral("r"));
  }
  // Takes the finished preferences, so every insert has to come before this line. Declared ahead
  // of the router and the view, it is destroyed after both.
  zarn::platform::MemoryPreferencesStore store(prefs);
  zarn::rootScope().overrideWith<zarn::platform::PreferencesStore>(zarn::sharedPrefsProvider,
                                                                  store);

  zarn::RouteTable table = zarn::appRouteTable();
  // The extra page is added to a copy of the app's table, before the table is moved into the
  // router and can no longer be used.
  table.routes.push_back(zarn::RouteDef{QStringLiteral("/_controls"), zarn::PageKind::fade,
                                        zarn::RoutePlacement::shell, controls, {}});
  zarn::Router router(std::move(table));

  zarn::ZarnApp::Options options;
  // Only a pointer is passed. The router is declared before the view and so outlives it.
  options.router = &router;
  options.appearance = std::make_unique<zarn::FixedAppearance>(parser.isSet(systemDark));
  // With a fixed language the desktop's list is replaced by an empty one, so the picture does not
  // vary with the machine's settings.
  if (systemLanguage)
    options.systemLanguages = zarn::systemPreferredLanguages;
  else
    options.systemLanguages = [] { return QStringList{}; };
  zarn::ZarnApp view(std::move(options));
  // "a.pdf,b.pdf" adds two entries with paths under "/shots/". The names only fill the list of
  // open documents and no file is read here. Empty parts are skipped, so leaving out --docs adds
  // nothing.
  for (const QString& doc : parser.value(docs).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    zarn::read(zarn::openDocumentsProvider)
        .add(zarn::ViewerArgs{doc, QStringLiteral("/shots/") + doc, std::nullopt});
  }
  view.resize(area);
  view.show();
  // Handed over before the navigation below, so that the tool's screen can find the document when
  // it opens.
  if (parser.isSet(pdf)) {
    QFile file(parser.value(pdf));
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(parser.value(pdf)));
    zarn::read(zarn::toolInputProvider).set(zarn::NamedBytes{QFileInfo(file).fileName(), file.readAll()});
  }
  // A push is made even for "/", whereas going to "/" is left out because the view is taken to
  // start there.
  if (parser.isSet(pushed))
    view.router().push(parser.value(route));
  else if (parser.value(route) != QLatin1String("/"))
    view.router().go(parser.value(route));
  // Text that is not a number gives 0, the first page, stop or view.
  const int stepIndex = parser.value(step).toInt();
  // The shorter wait matters: 60 ms plus the default final 150 ms makes about 210 ms, still within
  // the splash's 250 ms. With --settle 200 the splash would already be leaving.
  if (layer == QLatin1String("splash")) {
    settle(60);  // the splash stands at rest for 250 ms with reduced motion
  } else {
    settle(400);  // past the splash
    if (layer == QLatin1String("onboarding")) {
      if (auto* onboarding = view.overlays()->onboarding()) onboarding->goToPage(stepIndex);
    } else if (layer == QLatin1String("tour")) {
      settle(1200);  // the home screen waits 900 ms before it starts the tour
      // Step 2 calls next() twice and so ends on the third stop. The tour is looked up again each
      // time, because it may have ended.
      for (int i = 0; i < stepIndex; ++i) {
        if (auto* tour = zarn::GuidedTour::current()) tour->next();
        settle(50);
      }
    }
  }
  if (layer == QLatin1String("signin")) {
    auto* widget = view.router().rootNavigator();
    zarn::promptSignIn(widget);
    settle(50);
    // The dialog is looked up in the view's object tree and may be missing, hence the check below.
    // Step 0 leaves it on its first view.
    auto* dialog = view.findChild<zarn::AccountDialog*>();
    if (dialog && stepIndex >= 1) {
      // Opens the e-mail form for any step from 1. Step 1 then submits an incomplete address, so
      // that the failed check shows. Step 2 switches to the other mode first and presses the
      // forgot button. A higher step only fills in the address.
      dialog->emailButton()->click();
      if (stepIndex == 2) dialog->modeButton()->click();
      dialog->emailField()->setText(QStringLiteral("ana@example"));
      if (stepIndex == 1) dialog->mainButton()->click();
      if (stepIndex == 2) dialog->forgotButton()->click();
    }
  } else if (layer == QLatin1String("profile")) {
    settle(100);
    // Without a signed-in user no dialog opens, and the picture shows just the route.
    if (auto user = zarn::read(zarn::accountProvider).state())
    {
      auto* profile = zarn::ProfileDialog::open(view.router().rootNavigator(), *user);
      settle(50);
      if (stepIndex == 1) profile->deleteTile()->click();  // the confirmation
    }
  }
  // The last wait before the picture, on top of those above. With --settle 0 the loop body never
  // runs, so events still pending are not handled here.
  settle(parser.value(wait).toInt());

  const QPixmap picture = view.grab();
  if (!picture.save(parser.value(out), "PNG")) {
    return fail(QStringLiteral("cannot write %1").arg(parser.value(out)));
  }
  // Reports what was really shown rather than what was asked: the router's top location, the
  // language in use and the resulting brightness. This is where "system" shows what it resolved
  // to, for example "/tmp/x.png /tools es dark".
  QTextStream(stdout) << parser.value(out) << " " << view.router().topLocation() << " "
                      << view.language() << (view.isDark() ? " dark" : " light") << "\n";
  return 0;
}
