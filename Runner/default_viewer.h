#pragma once
// Zarn as the desktop's PDF viewer: its desktop entry and icon in the user's data folder,
// and the default application for PDF files asked of and set with xdg-mime.
#include <QFuture>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

namespace zarn::runner {

// The desktop entry's file name, which xdg-mime names as the default application.
inline const QString kDesktopEntryName = QStringLiteral("zarn.desktop");

// The desktop entry that starts program with the file to open.
QString desktopEntry(const QString& program);

// Where the desktop entry and the icon go for the environment's user:
// $XDG_DATA_HOME (else ~/.local/share) /applications and /icons/hicolor.
QString userDataHome(const QProcessEnvironment& environment);

class DefaultViewer : public QObject {
  Q_OBJECT

public:
  // environment: the one xdg-mime runs in (its XDG folders decide where it looks);
  // program: the program the desktop entry starts.
  DefaultViewer(QProcessEnvironment environment, QString program, QObject* parent = nullptr);

  // Whether xdg-mime names our entry as the default for application/pdf; false when it
  // names another, none, or cannot be run.
  QFuture<bool> isDefault();
  // Installs the entry and the icon, makes the entry the default for application/pdf and
  // answers whether xdg-mime then names it.
  QFuture<bool> setDefault();

  static constexpr int kTimeoutMs = 15000;

private:
  // Runs xdg-mime with arguments; completes with its standard output, or nothing when it
  // could not run, failed or took too long.
  QFuture<std::optional<QString>> xdgMime(const QStringList& arguments);
  bool installEntry() const;

  QProcessEnvironment environment_;
  QString program_;
};

}  // namespace zarn::runner
