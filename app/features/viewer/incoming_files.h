#pragma once
// App's end of the host's "zarn/incoming" channel: documents the host hands over are
// opened in the viewer, the host's menu commands are carried out, the window is fitted to
// the first document, the default PDF viewer is asked about and set, and the host's
// question before the window closes is answered.
#include <QFuture>
#include <QString>

namespace zarn::engine {
class Messenger;
}

namespace zarn {

class Router;

class IncomingFiles {
public:
  static inline const QString kChannel = QStringLiteral("zarn/incoming");
  static constexpr int kOpenDelayMs = 700;

  // Once per run: installs the handler for the host's calls, then asks the host for
  // "initial", the file the app was launched with. Later calls do nothing. Files open on
  // router (the app's router when none is given).
  static void start(engine::Messenger& messenger, Router* router = nullptr);

  // Opens a path in the viewer 700 ms from now (the file is not tested here).
  static void openPath(const QString& path);

  // Carries out a menu command of the host.
  static void performMenuCommand(const QString& command);

  // Asks the host to fit the window to a first page of width × height points; only the
  // first call of the run is sent. True when the host resized the window.
  static QFuture<bool> fitWindowToPage(double width, double height);
  // Whether the system opens PDF files with this app; whether making it so succeeded.
  // Each call asks the host; no host, no answer or a failure is false.
  static QFuture<bool> isDefault();
  static QFuture<bool> setDefault();

  // Forgets the channel so start() may run again (tests only).
  static void resetForTesting();

private:
  IncomingFiles() = delete;
};

}  // namespace zarn
