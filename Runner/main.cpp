#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Zarn"));
  label.resize(1280, 820);
  label.show();
  return app.exec();
}
