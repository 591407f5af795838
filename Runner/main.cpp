// The host program: starts the engine with App inside the main window.
#include <QApplication>

#include "Runner/host.h"
#include "app/main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zarn::runner::Host host(QApplication::arguments().mid(1));
  host.start(&zarn_app_main);
  return app.exec();
}
