#pragma once
// The desktop's light or dark appearance, which the theme mode "system" follows, and the
// desktop's animation setting, which feeds reduce motion.
#include <QDBusVariant>
#include <QObject>

namespace zarn {

class SystemAppearance : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual bool prefersDark() const = 0;

signals:
  // The appearance changed.
  void changed();
};

// Reads the desktop portal's settings: "org.freedesktop.appearance" "color-scheme"
// (1 is dark) and "org.gnome.desktop.interface" "enable-animations", and follows their
// changes. Without a portal the application palette's window lightness, taken when this
// object is made, decides.
class DesktopAppearance : public SystemAppearance {
  Q_OBJECT
public:
  explicit DesktopAppearance(QObject* parent = nullptr);
  bool prefersDark() const override { return dark_; }
  // True when the portal answered for the colour scheme.
  bool fromPortal() const { return fromPortal_; }

private slots:
  void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
  bool dark_ = false;
  bool fromPortal_ = false;
};

// A fixed appearance for tests and tools.
class FixedAppearance : public SystemAppearance {
  Q_OBJECT
public:
  explicit FixedAppearance(bool dark = false, QObject* parent = nullptr)
      : SystemAppearance(parent), dark_(dark) {}
  bool prefersDark() const override { return dark_; }
  void setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    emit changed();
  }

private:
  bool dark_;
};

// Decoding of the portal's values (pure).
// color-scheme: 0 no preference, 1 dark, 2 light. Only 1 is dark.
bool colorSchemeIsDark(uint value);
// No portal: a window colour darker than mid-grey means a dark desktop.
bool windowColorIsDark(int lightness);

}  // namespace zarn
