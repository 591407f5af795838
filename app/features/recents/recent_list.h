#pragma once
// The recent-files list view: one row per entry with its first-page thumbnail, name, age
// and size, a favourite star and a remove menu; or an empty text or the empty state.
// The view does not scroll by itself; the screen around it does.
#include "core/state/scope.h"
#include "features/recents/recent_file.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QMenu;
class QAction;

namespace zarn {

class TextView;

// The first page of a PDF file, fitted into a white box; a PDF badge when the file is
// missing or cannot be drawn. Pages are drawn on the engine worker and kept in a cache
// shared by every thumbnail.
class PdfThumb : public QWidget {
  Q_OBJECT
public:
  enum class Look { loading, page, badge };

  PdfThumb(const QString& path, int width, int height, QWidget* parent = nullptr);

  Look look() const { return look_; }
  const QImage& page() const { return page_; }
  QString path() const { return path_; }
  QSize sizeHint() const override { return QSize(width_, height_); }

  // The render limit for a thumbnail of this width, in dots per inch.
  static int maxDpiForWidth(int width) { return width > 60 ? 160 : 80; }
  // Forgets the pages drawn so far (tests use it).
  static void clearCache();

signals:
  // The thumbnail reached its final look (page or badge).
  void settled();

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void showBadge();
  void showPage(const QImage& image);

  QString path_;
  int width_;
  int height_;
  Look look_ = Look::loading;
  QImage page_;
  QWidget* content_ = nullptr;
};

// One row of the list.
class RecentTile : public QWidget {
  Q_OBJECT
public:
  RecentTile(const RecentFile& file, Scope& scope, QWidget* parent = nullptr);

  const RecentFile& file() const { return file_; }
  PdfThumb* thumb() const { return thumb_; }
  QAbstractButton* starButton() const { return star_; }
  QAbstractButton* menuButton() const { return menuButton_; }
  QAction* removeAction() const { return remove_; }
  QString subtitle() const;

protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

private:
  void open();
  void retext();

  RecentFile file_;
  Scope& scope_;
  PdfThumb* thumb_ = nullptr;
  TextView* name_ = nullptr;
  TextView* meta_ = nullptr;
  QAbstractButton* star_ = nullptr;
  QAbstractButton* menuButton_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* remove_ = nullptr;
  bool pressed_ = false;
  bool hovered_ = false;
  bool keyboardFocus_ = false;
};

class RecentList : public QWidget {
  Q_OBJECT
public:
  // `emptyText`, when given, is shown in place of the empty state (screens pass the
  // no-results text while a search is active).
  explicit RecentList(const QList<RecentFile>& files,
                      const std::optional<QString>& emptyText = std::nullopt,
                      QWidget* parent = nullptr);
  RecentList(const QList<RecentFile>& files, const std::optional<QString>& emptyText, Scope& scope,
             QWidget* parent = nullptr);

  // Shows another list (the rows are rebuilt; thumbnails come from the cache).
  void setFiles(const QList<RecentFile>& files, const std::optional<QString>& emptyText = std::nullopt);

  QList<RecentTile*> tiles() const { return tiles_; }
  // The empty text or the empty state, when the list is empty.
  QWidget* emptyView() const { return empty_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void rebuild();

  Scope& scope_;
  QList<RecentFile> files_;
  std::optional<QString> emptyText_;
  QList<RecentTile*> tiles_;
  QWidget* empty_ = nullptr;
};

}  // namespace zarn
