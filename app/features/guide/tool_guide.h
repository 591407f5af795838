#pragma once
// The tool guide: the "How it works" card under a tool screen's title, with three numbered
// steps for the tool at hand and a header that opens and closes it. The guide finds its
// tool by itself, from the path of the route page it is shown in (or the path given with
// setRoutePath); a route without a guide leaves it empty and taking no space. Whether it is
// open is one app-wide preference, read when the guide first finds its route and written
// on every toggle.
#include <QAbstractButton>
#include <QWidget>

class QVariantAnimation;

namespace zarn {

class TextView;

class ToolGuide : public QWidget {
  Q_OBJECT
public:
  explicit ToolGuide(QWidget* parent = nullptr);

  // Chooses the guide for a route path now (instead of the route page's path).
  void setRoutePath(const QString& path);

  bool hasGuide() const { return !key_.isEmpty(); }
  QString guideKey() const { return key_; }
  bool isOpen() const { return open_; }
  // The header: tapping it opens or closes the guide.
  QAbstractButton* headerButton() const { return header_; }
  // The step texts shown (in the language of the last build).
  QStringList stepTexts() const;
  // The picture key of step 2.
  QString pictureKey() const { return pictureKey_; }

  // Opens or closes the guide as a tap on the header does, and stores the choice.
  void toggle();

  static constexpr int kMaxWidth = 620;

protected:
  void showEvent(QShowEvent*) override;

private:
  void resolve(const QString& path);
  void buildSteps();
  void applyOpenness(double t);

  bool resolved_ = false;
  bool open_ = true;
  QString key_;
  QString pictureKey_;
  QString language_;
  QWidget* card_ = nullptr;
  QAbstractButton* header_ = nullptr;
  QWidget* body_ = nullptr;
  QList<TextView*> steps_;
  double openness_ = 1;
  QVariantAnimation* heightAnim_ = nullptr;
  QVariantAnimation* arrowAnim_ = nullptr;
};

}  // namespace zarn
