#include <gtest/gtest.h>

#include "main.h"

// App links as one shared library and exposes its entry point.
TEST(AppLibrary, ExportsEntryPoint) {
  EXPECT_NE(reinterpret_cast<void*>(&zarn_app_main), nullptr);
}

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

// A machine without the app's font: the app still starts and says once what is missing.
TEST(AppStart, WithoutItsFontItStartsAndSaysOnceWhatIsMissing) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // A font configuration that knows no font folder at all.
  const QString config = home.filePath("fonts.conf");
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>" +
             home.filePath("cache").toUtf8() + "</cachedir></fontconfig>\n");
  file.close();

  QProcess app;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("FONTCONFIG_FILE", config);
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  // A runtime folder of its own: a zarn that another test started meanwhile would
  // otherwise take this start over as a second instance's file hand-over.
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  app.setProcessEnvironment(env);
  app.start(QStringLiteral(ZARN_BIN_DIR "/zarn"), {});
  ASSERT_TRUE(app.waitForStarted(10000));
  QByteArray err;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000 && !err.contains("Inter font is missing")) {
    app.waitForReadyRead(200);
    err += app.readAllStandardError();
  }
  // Let it run on a little: a second report would come now.
  QThread::msleep(1500);
  err += app.readAllStandardError();
  EXPECT_EQ(app.state(), QProcess::Running) << err.toStdString();
  app.kill();
  app.waitForFinished(5000);
  EXPECT_EQ(err.count("zarn: the Inter font is missing (Debian package fonts-inter)"), 1) << err.toStdString();
}
