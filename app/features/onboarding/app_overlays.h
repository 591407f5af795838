#pragma once
// The layers over every page: the pages themselves, onboarding until it is done, the
// what's-new card when it is due (after splash, onboarding and the guided tour), and the
// intro splash at every start. It also makes the guided tour available to the home screen.
#include <QPointer>
#include <QWidget>

namespace zarn {

class IntroSplash;
class OnboardingScreen;
class WhatsNewOverlay;

class AppOverlays : public QWidget {
  Q_OBJECT
public:
  explicit AppOverlays(QWidget* child, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }
  bool splashDone() const { return splashDone_; }
  // The layers on screen now, or null.
  IntroSplash* splash() const;
  OnboardingScreen* onboarding() const;
  WhatsNewOverlay* whatsNew() const;

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void rebuild();
  void place();

  QWidget* child_;
  bool splashDone_ = false;
  QPointer<IntroSplash> splash_;
  QPointer<OnboardingScreen> onboarding_;
  QPointer<WhatsNewOverlay> whatsNew_;
};

}  // namespace zarn
