#pragma once
// The settings page, at "/settings" inside the shell and at "/preferences" over the whole
// window: appearance, language, the guided tour again, the default PDF viewer, what's new,
// privacy, clearing the recent files and about. It follows the theme-mode and language
// holders and switches its texts at once.
#include <QList>
#include <QWidget>

class QAbstractButton;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zarn {

class DefaultViewerBody;
class FadeSlideIn;
class RoundIconButton;
class SegmentedControl;
class TextView;

class SettingsScreen : public QWidget {
  Q_OBJECT
public:
  explicit SettingsScreen(QWidget* parent = nullptr);

  // What the page shows, for tests.
  TextView* title() const { return title_; }
  QAbstractButton* backButton() const;
  SegmentedControl* themeControl() const { return theme_; }
  SegmentedControl* languageControl() const { return language_; }
  QPushButton* tourButton() const { return tourButton_; }
  QPushButton* whatsNewButton() const { return whatsNewButton_; }
  QPushButton* clearRecentsButton() const { return clearButton_; }
  DefaultViewerBody* defaultViewer() const { return defaultViewer_; }
  // The eight cards in order.
  QList<FadeSlideIn*> cards() const { return cards_; }
  QList<TextView*> cardTitles() const { return cardTitles_; }

  static constexpr int kMaxContentWidth = 720;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void retext();
  void relayout();
  void updateBackArrow();
  void takeTourAgain();
  void askToClearRecents();
  QWidget* card(QWidget* content, int delayMs);

  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  RoundIconButton* back_ = nullptr;
  TextView* title_ = nullptr;
  SegmentedControl* theme_ = nullptr;
  SegmentedControl* language_ = nullptr;
  TextView* tourText_ = nullptr;
  QPushButton* tourButton_ = nullptr;
  DefaultViewerBody* defaultViewer_ = nullptr;
  TextView* whatsNewText_ = nullptr;
  QPushButton* whatsNewButton_ = nullptr;
  TextView* privacyText_ = nullptr;
  TextView* dataText_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  TextView* version_ = nullptr;
  QList<FadeSlideIn*> cards_;
  QList<TextView*> cardTitles_;
  bool busy_ = false;
  bool watchingRouter_ = false;
};

}  // namespace zarn
