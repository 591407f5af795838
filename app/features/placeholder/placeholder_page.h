#pragma once
// The page of a route whose screen is not in the app yet: the screen's name, what the
// route hands it, and the route's path, centred; a back arrow at the top left while the
// page can be left (it was pushed).
#include <QWidget>

namespace zarn {

class RoundIconButton;

class PlaceholderPage : public QWidget {
  Q_OBJECT
public:
  PlaceholderPage(QString screen, QString path, QString detail = {}, QWidget* parent = nullptr);
  const QString& screenName() const { return screen_; }
  const QString& path() const { return path_; }
  // What the route gave the screen ("signature", "favourites only", ...), or empty.
  const QString& detail() const { return detail_; }
  // The arrow that leaves the page; shown only when the router can go back.
  RoundIconButton* backButton() const { return back_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;

private:
  void retext();
  void updateBack();

  QString screen_;
  QString path_;
  QString detail_;
  RoundIconButton* back_ = nullptr;
  bool watching_ = false;
};

}  // namespace zarn
