#pragma once
// The desktop ribbon: the "File" button, ten tabs of command groups and the button that
// shows or hides the selected tab's commands. The table of commands is built afresh from
// the viewer's state and language on every redraw.
#include "core/widgets/material_icons.h"
#include "features/viewer/desktop/desk_controls.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;

namespace zarn {

class ViewerScreen;

struct DeskCommand {
  MaterialIcon icon;
  QString label;
  std::function<void()> onTap;  // none: disabled
  bool active = false;          // shown marked
  std::optional<QColor> accent;  // the icon's colour when not marked
};

struct DeskGroup {
  QList<DeskCommand> commands;
};

struct DeskTab {
  QString label;
  QList<DeskGroup> groups;
};

// The ten tabs, in order, for the screen's state and the active language.
QList<DeskTab> deskTabs(ViewerScreen& screen);

class DeskRibbon : public DeskCard {
  Q_OBJECT
public:
  explicit DeskRibbon(ViewerScreen& screen, QWidget* parent = nullptr);
  void sync();
  void retext();

  DeskIconButton* fileButton() const { return file_; }
  DeskIconButton* expandButton() const { return expand_; }
  QList<DeskTabPill*> tabPills() const { return pills_; }
  // The tiles of the selected tab, in table order (empty while collapsed).
  QList<DeskRibbonTile*> tiles() const { return tiles_; }
  // The tile labelled so in the selected tab, or null.
  DeskRibbonTile* tile(const QString& label) const;
  QWidget* commandRow() const { return body_; }

private:
  void rebuildTiles(const DeskTab& tab);
  void setBodyHeight(int height);

  ViewerScreen& screen_;
  DeskIconButton* file_;
  QScrollArea* tabScroll_;
  QHBoxLayout* tabLayout_;
  QList<DeskTabPill*> pills_;
  DeskIconButton* expand_;
  QWidget* body_;
  QScrollArea* groupScroll_;
  QList<DeskRibbonTile*> tiles_;
  QList<std::function<void()>> actions_;
  QString builtFor_;  // tab and language the tiles were made for
  QVariantAnimation* grow_;
  bool expandedShown_ = false;
};

}  // namespace zarn
