#pragma once
// The host program put together: the engine, the main window, the platform services and
// the two channels, then App's entry point.
#include <QStringList>

#include <functional>
#include <memory>

#include "Runner/incoming_folder.h"
#include "engine/engine.h"

namespace zarn::runner {

class IncomingChannel;
class MainWindow;
class OcrChannel;

class Host {
public:
  // arguments: the command line without the program's name.
  explicit Host(QStringList arguments,
                IncomingFolder folder = IncomingFolder::underTemporaryFolder());
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Registers the services, opens the channels, takes in the file named on the command
  // line, runs App's entry point and shows the window as soon as App's root view is in it.
  void start(engine::Engine::EntryPoint entry);

  engine::Engine& engine() { return *engine_; }
  MainWindow& window() { return *window_; }
  IncomingChannel& incoming() { return *incoming_; }

private:
  // Takes in the file named on the command line; a problem is told to the user.
  void takeInArguments();
  // Shows the text (asked for when shown, so in the language App chose) over the window
  // once the window is up.
  void tellUser(std::function<QString()> text);

  QStringList arguments_;
  IncomingFolder folder_;
  QStringList copies_;  // removed when the host goes
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<IncomingChannel> incoming_;
  std::unique_ptr<OcrChannel> ocr_;
};

}  // namespace zarn::runner
