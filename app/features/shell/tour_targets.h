#pragma once
// Where the guided tour points: the views that carry one of its five target labels, and
// the hook through which the home screen starts the tour. The tour itself installs the
// launcher; until then nothing starts and the home screen waits.
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace zarn {

// The labels of the five targets.
namespace tour_targets {
inline const QString openPdf = QStringLiteral("tour-open-pdf");
inline const QString tools = QStringLiteral("tour-tools");
inline const QString images = QStringLiteral("tour-images");
inline const QString menu = QStringLiteral("tour-menu");
inline const QString settings = QStringLiteral("tour-settings");
}  // namespace tour_targets

// The dynamic property that carries a target label on a view.
inline constexpr const char* kTourTargetProperty = "zarnTourTarget";

inline void markTourTarget(QWidget* view, const QString& label) {
  view->setProperty(kTourTargetProperty, label);
}

// The visible view below root that carries the label, or null.
inline QWidget* findTourTarget(QWidget* root, const QString& label) {
  if (!root) return nullptr;
  if (root->property(kTourTargetProperty).toString() == label && root->isVisible()) return root;
  const QList<QWidget*> all = root->findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (w->property(kTourTargetProperty).toString() == label && w->isVisible()) return w;
  }
  return nullptr;
}

// One stop of the tour as the home screen gives it.
struct HomeTourStep {
  QString target;  // one of the labels above
  QString title;
  QString body;
};

struct TourLauncher {
  // True while a tour is on screen.
  std::function<bool()> isShowing;
  // Starts a tour over the window of the context; onFinish runs once when it ends.
  std::function<void(QWidget* context, const QList<HomeTourStep>& steps,
                     std::function<void()> onFinish)>
      start;
};

// The launcher in force (empty until the tour installs one).
inline TourLauncher& tourLauncher() {
  static TourLauncher launcher;
  return launcher;
}
inline void setTourLauncher(TourLauncher launcher) { tourLauncher() = std::move(launcher); }

}  // namespace zarn
