#pragma once
// The editor's tools and the argument of "/edit".
#include "features/viewer/viewer_args.h"

#include <QString>

#include <optional>

namespace zarn {

enum class EditorTool {
  select,
  text,
  highlight,
  ink,
  rect,
  ellipse,
  redact,
  signature,
  image,
  line,
  arrow,
  underline,
  strikeout,
  stamp,
  note,
  eraser,
  editText,
};

// The tool's name as other parts of the app spell it ("editText").
QString name(EditorTool tool);
// The first tool, in the enumeration's order, whose name equals the text exactly.
std::optional<EditorTool> parseEditorTool(const QString& text);

struct EditorArgs {
  ViewerArgs document;
  EditorTool tool = EditorTool::text;

  bool operator==(const EditorArgs&) const = default;
};

}  // namespace zarn
