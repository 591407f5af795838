#pragma once
// Onboarding: three pages (welcome, the tools, privacy) over the whole window, with "Skip",
// a pager the user can also drag, three page dots and the main button ("Next", then
// "Get started"). The right arrow goes on, the left arrow back, Escape skips.
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zarn {

class FilledButton;
class OnboardingPager;
class PageDots;

class OnboardingScreen : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPages = 3;
  static constexpr int kPageMs = 320;

  explicit OnboardingScreen(std::function<void()> onDone, QWidget* parent = nullptr);

  int currentPage() const { return index_; }
  // Goes to a page: at once with reduced motion, else sliding over 320 ms.
  void goToPage(int index);
  // The main button's step: the following page, or done on the last one.
  void next();
  void previous();
  // What the screen shows, for tests.
  FilledButton* mainButton() const { return main_; }
  QWidget* skipButton() const { return skip_; }
  PageDots* dots() const { return dots_; }
  OnboardingPager* pager() const { return pager_; }
  QWidget* column() const { return column_; }
  QWidget* illustrationBox(int page) const;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;

private:
  void setCurrent(int index);
  void retext();
  void relayout();
  void done();

  std::function<void()> onDone_;
  int index_ = 0;
  bool done_ = false;
  QWidget* column_ = nullptr;
  QWidget* skip_ = nullptr;
  OnboardingPager* pager_ = nullptr;
  PageDots* dots_ = nullptr;
  FilledButton* main_ = nullptr;
};

// The three pages side by side, one in view; drags move them and settle on the nearest.
class OnboardingPager : public QWidget {
  Q_OBJECT
public:
  explicit OnboardingPager(QWidget* parent = nullptr);
  void addPage(QWidget* page);
  int count() const { return int(pages_.size()); }
  QWidget* page(int i) const { return pages_.value(i); }
  // The scroll position in pages (0 = first page in view).
  double position() const { return position_; }
  void slideTo(int index, bool animate);
  bool isSliding() const;

signals:
  // A drag settled on a page.
  void settled(int index);

protected:
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

private:
  void setPosition(double position);
  void place();

  QList<QWidget*> pages_;
  double position_ = 0;
  QVariantAnimation* slide_ = nullptr;
  bool dragging_ = false;
  double dragStartX_ = 0;
  double dragStartPosition_ = 0;
};

// Three dots 8 high: the current one 22 wide in the brand colour, the others 8 wide in the
// border colour; width and colour move over 200 ms.
class PageDots : public QWidget {
  Q_OBJECT
public:
  explicit PageDots(int count, QWidget* parent = nullptr);
  void setCurrent(int index);
  int current() const { return current_; }
  // How far dot i is the current one now (0..1).
  double emphasis(int i) const { return emphasis_.value(i); }
  QRectF dotRect(int i) const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  int current_ = 0;
  QList<double> emphasis_;
  QList<double> from_;
  QVariantAnimation* anim_ = nullptr;
};

}  // namespace zarn
