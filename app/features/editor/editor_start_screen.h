#pragma once
// The editor's start screen, the page of "/open-editor": what the entry point does, and
// "Open PDF", which lets the user pick a PDF and opens the editor on it with the tool.
#include "features/editor/domain/editor_args.h"

#include <QWidget>

class QAbstractButton;

namespace zarn {

class ToolHeader;

// The start screen's title, subtitle, colour and glyph name for a tool.
struct EditorStartVariant {
  QString title;
  QString subtitle;
  quint32 color = 0;
  QString glyph;
};
EditorStartVariant editorStartVariant(EditorTool tool);

class EditorStartScreen : public QWidget {
  Q_OBJECT
public:
  explicit EditorStartScreen(EditorTool tool, QWidget* parent = nullptr);
  EditorTool tool() const { return tool_; }
  QAbstractButton* openButton() const { return open_; }
  ToolHeader* header() const { return header_; }

private:
  void retext();
  EditorTool tool_;
  ToolHeader* header_ = nullptr;
  QAbstractButton* open_ = nullptr;
};

}  // namespace zarn
