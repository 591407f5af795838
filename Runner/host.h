#pragma once
// The host program put together: the engine, the main window with its menus, the
// platform services and the two channels, then App's entry point.
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <memory>

#include "Runner/incoming_folder.h"
#include "engine/engine.h"

namespace zarn::runner {

class DefaultViewer;
class IncomingChannel;
class InstanceServer;
class MainWindow;
class OcrChannel;

struct HostOptions {
  // The environment the desktop's tools (xdg-mime) run in.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The program the desktop entry starts; empty for this one.
  QString program;
  // Where the recognizer's language data lies; empty for the system's.
  QString tessdataFolder;
  // The system's UI languages, most preferred first; they choose the menus' language.
  QStringList uiLanguages = defaultUiLanguages();

  static QStringList defaultUiLanguages();
};

class Host {
public:
  // arguments: the command line without the program's name.
  explicit Host(QStringList arguments,
                IncomingFolder folder = IncomingFolder::underTemporaryFolder(),
                HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Registers the services, installs the menus, takes in the file named on the command
  // line, runs App's entry point and shows the window as soon as App's root view is in it.
  void start(engine::Engine::EntryPoint entry);

  // Serves later starts at socketPath (see single_instance.h): their files are taken in as
  // the command line's is and the window comes forward. False when another program
  // listens there or the place is not safe.
  bool listenForOtherStarts(const QString& socketPath);

  // Takes in the first regular file among arguments: copied into the incoming folder and
  // handed to App. False when there was none or it could not be copied; a file that cannot
  // be taken in, or a name the system's encoding cannot hold, is told to the user.
  bool takeIn(const QStringList& arguments);

  // The menus, installed once; running it again adds nothing.
  void installMenus();

  engine::Engine& engine() { return *engine_; }
  MainWindow& window() { return *window_; }
  IncomingChannel& incoming() { return *incoming_; }
  OcrChannel& ocr() { return *ocr_; }

private:
  // Shows the text (asked for when shown, so in the language App chose) over the window
  // once the window is up.
  void tellUser(std::function<QString()> text);

  QStringList arguments_;
  IncomingFolder folder_;
  HostOptions options_;
  QStringList copies_;  // removed when the host goes
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<DefaultViewer> defaultViewer_;
  std::unique_ptr<IncomingChannel> incoming_;
  std::unique_ptr<OcrChannel> ocr_;
  std::unique_ptr<InstanceServer> instances_;
};

}  // namespace zarn::runner
