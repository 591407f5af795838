/*
 * Maps editor tools to their text names and back. Parsing compares the text with the result of
 * name() for the tools in kTools, so the spellings live in one place and the two directions cannot
 * disagree.
 */
#include "features/editor/domain/editor_args.h"

#include <array>

namespace zarn {
namespace {

// A new tool must be added here as well as in name(), with the array size raised; a tool left out
// has a name but cannot be parsed.
constexpr std::array<EditorTool, 17> kTools = {
    EditorTool::select,    EditorTool::text,      EditorTool::highlight, EditorTool::ink,
    EditorTool::rect,      EditorTool::ellipse,   EditorTool::redact,    EditorTool::signature,
    EditorTool::image,     EditorTool::line,      EditorTool::arrow,     EditorTool::underline,
    EditorTool::strikeout, EditorTool::stamp,     EditorTool::note,      EditorTool::eraser,
    EditorTool::editText,
};

}  // namespace

QString name(EditorTool tool) {
  switch (tool) {
    case EditorTool::select: return QStringLiteral("select");
    case EditorTool::text: return QStringLiteral("text");
    case EditorTool::highlight: return QStringLiteral("highlight");
    case EditorTool::ink: return QStringLiteral("ink");
    case EditorTool::rect: return QStringLiteral("rect");
    case EditorTool::ellipse: return QStringLiteral("ellipse");
    case EditorTool::redact: return QStringLiteral("redact");
    case EditorTool::signature: return QStringLiteral("signature");
    case EditorTool::image: return QStringLiteral("image");
    case EditorTool::line: return QStringLiteral("line");
    case EditorTool::arrow: return QStringLiteral("arrow");
    case EditorTool::underline: return QStringLiteral("underline");
    case EditorTool::strikeout: return QStringLiteral("strikeout");
    case EditorTool::stamp: return QStringLiteral("stamp");
    case EditorTool::note: return QStringLiteral("note");
    case EditorTool::eraser: return QStringLiteral("eraser");
    case EditorTool::editText: return QStringLiteral("editText");
  }
  // Reached only for a value outside the enumeration, which gives a null string.
  return {};
}

// Case matters: "editText" is found, "edittext" gives nothing.
std::optional<EditorTool> parseEditorTool(const QString& text) {
  for (EditorTool tool : kTools) {
    if (name(tool) == text) return tool;
  }
  return std::nullopt;
}

}  // namespace zarn
