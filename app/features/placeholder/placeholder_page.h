#pragma once
// The page of a route whose screen is not in the app yet: the screen's name, what the
// route hands it, and the route's path, centred.
#include <QWidget>

namespace zarn {

class PlaceholderPage : public QWidget {
  Q_OBJECT
public:
  PlaceholderPage(QString screen, QString path, QString detail = {}, QWidget* parent = nullptr);
  const QString& screenName() const { return screen_; }
  const QString& path() const { return path_; }
  // What the route gave the screen ("signature", "favourites only", ...), or empty.
  const QString& detail() const { return detail_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QString screen_;
  QString path_;
  QString detail_;
};

}  // namespace zarn
