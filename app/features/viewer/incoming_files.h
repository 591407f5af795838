#pragma once
// App's end of the host's "zarn/incoming" channel: documents the host hands over are
// opened in the viewer.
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

  // Whether the system opens PDF files with this app, and the request to make it so. Each
  // call asks the host ("isDefault", "setDefault"); no answer, an answer that is not a
  // boolean, a failure or a host that is not there give false.
  static QFuture<bool> isDefault();
  static QFuture<bool> setDefault();

  // Opens a path in the viewer 700 ms from now (the file is not tested here).
  static void openPath(const QString& path);

  // Forgets the channel so start() may run again (tests only).
  static void resetForTesting();

private:
  IncomingFiles() = delete;
};

}  // namespace zarn
