// The host program: starts the engine with App inside the main window. A start while the
// program already runs for this user hands its file to the running one and ends.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Runner/host.h"
#include "Runner/single_instance.h"
#include "app/main.h"

namespace {

// The arguments as paths from the working directory, so the running program can find them.
QStringList absoluteArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    const QString argument = QFile::decodeName(argv[i]);
    if (!argument.isEmpty()) arguments << QFileInfo(argument).absoluteFilePath();
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zarn::runner;
  const QString socket =
      instanceSocketPath(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
  const QStringList arguments = absoluteArguments(argc, argv);
  if (!socket.isEmpty() && handOverToRunningInstance(socket, arguments) == HandOver::delivered)
    return 0;

  QApplication app(argc, argv);
  Host host(QApplication::arguments().mid(1));
  // Two programs starting at once: the one that did not get the socket hands over.
  if (!socket.isEmpty() && !host.listenForOtherStarts(socket) &&
      handOverToRunningInstance(socket, arguments) == HandOver::delivered)
    return 0;
  host.start(&zarn_app_main);
  return app.exec();
}
