#pragma once
// The viewer's full-window "File" menu: a brand-coloured column of entries at the left
// and, at the right, the open pane (recent files and "Browse…") or the properties pane.
// The menu does no file work itself: its entries close it and run the viewer's callbacks.
#include "features/viewer/file_menu/file_menu_model.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace zarn {

class TextView;
struct RecentFile;

class FileMenuOverlay : public QWidget {
  Q_OBJECT
public:
  enum class Pane { open, properties };

  FileMenuOverlay(QWidget* parent, FileMenuActions actions, DocumentInfo info, std::function<void()> onClose,
                  Pane pane = Pane::open);

  Pane pane() const { return pane_; }
  void showPane(Pane pane);
  // The entry of the left column with that text, or null.
  QAbstractButton* entry(const QString& label) const;
  QList<QAbstractButton*> entries() const { return entries_; }
  QLineEdit* searchField() const { return search_; }
  // The rows of the recent list on screen, and the text shown without any.
  QList<QAbstractButton*> recentRows() const { return rows_; }
  TextView* emptyText() const { return empty_; }
  QAbstractButton* browseButton() const { return browse_; }
  // Label and value of each row of the properties pane, in order.
  QList<std::pair<QString, QString>> properties() const;

protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void buildColumn();
  QWidget* buildOpenPane();
  QWidget* buildPropertiesPane();
  void rebuildRecents();
  void runAndClose(const std::function<void()>& action);

  FileMenuActions actions_;
  DocumentInfo info_;
  std::function<void()> onClose_;
  Pane pane_;
  QList<QAbstractButton*> entries_;
  QAbstractButton* openEntry_ = nullptr;
  QAbstractButton* propertiesEntry_ = nullptr;
  QStackedLayout* panes_ = nullptr;
  QWidget* openPane_ = nullptr;
  QWidget* propertiesPane_ = nullptr;
  QLineEdit* search_ = nullptr;
  QAbstractButton* browse_ = nullptr;
  QScrollArea* recentScroll_ = nullptr;
  TextView* empty_ = nullptr;
  QList<QAbstractButton*> rows_;
  QList<std::pair<QString, QString>> properties_;
};

}  // namespace zarn
