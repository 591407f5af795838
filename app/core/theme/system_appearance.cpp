/*
 * Reads two desktop settings over the session bus at construction, then listens for the portal's
 * change signal. Both routes unwrap the value and use the same decoders, so a value read at start
 * and one signalled later are judged alike. The colour scheme ends in dark_ and can emit
 * changed(); the animation value goes straight to the platform's reduce-motion switch, without a
 * signal from here.
 */
#include "core/theme/system_appearance.h"

#include "core/platform/accessibility.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace zarn {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kEnableAnimations = QStringLiteral("enable-animations");

// The portal wraps a setting's value in one or two variants.
QVariant unwrap(QVariant v) {
  while (v.metaType() == QMetaType::fromType<QDBusVariant>()) {
    v = v.value<QDBusVariant>().variant();
  }
  return v;
}

// Gives nullopt for no bus, an error, a timeout or an empty reply, so the constructor keeps what
// it already has. Each call blocks for up to 500 ms, and the constructor makes two.
std::optional<QVariant> readSetting(const QString& group, const QString& key) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("Read"));
  call << group << key;
  const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    return std::nullopt;
  }
  return unwrap(reply.arguments().first());
}

void applyAnimations(const QVariant& value) {
  // A value that is not a bool is ignored: toBool() would turn an invalid one into false and so
  // switch reduce motion on.
  if (value.metaType() == QMetaType::fromType<bool>()) platform::setReduceMotion(!value.toBool());
}

}  // namespace

bool colorSchemeIsDark(uint value) { return value == 1; }
// 127 counts as dark, 128 as light.
bool windowColorIsDark(int lightness) { return lightness < 128; }

DesktopAppearance::DesktopAppearance(QObject* parent) : SystemAppearance(parent) {
  dark_ = windowColorIsDark(QGuiApplication::palette().color(QPalette::Window).lightness());
  if (const auto scheme = readSetting(kAppearance, kColorScheme)) {
    bool ok = false;
    const uint value = scheme->toUInt(&ok);
    if (ok) {
      dark_ = colorSchemeIsDark(value);
      fromPortal_ = true;
    }
  }
  if (const auto animations = readSetting(kGnomeInterface, kEnableAnimations)) {
    applyAnimations(*animations);
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
  }
}

void DesktopAppearance::onSettingChanged(const QString& group, const QString& key,
                                         const QDBusVariant& value) {
  const QVariant v = unwrap(value.variant());
  if (group == kAppearance && key == kColorScheme) {
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    if (!ok) return;
    const bool dark = colorSchemeIsDark(scheme);
    fromPortal_ = true;
    // A move between 0 and 2 stays light and emits nothing, yet the portal has answered by then,
    // so fromPortal_ is already set.
    if (dark == dark_) return;
    dark_ = dark;
    emit changed();
  } else if (group == kGnomeInterface && key == kEnableAnimations) {
    applyAnimations(v);
  }
}

}  // namespace zarn
