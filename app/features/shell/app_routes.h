#pragma once
// The app's route table: 43 routes inside the shell frame, then "/preferences", "/edit"
// and "/viewer" outside it. Each route's screen comes from one entry of the table in
// app_routes.cpp.
#include "core/router/router.h"
#include "features/editor/domain/editor_args.h"

#include <QStringList>

namespace zarn {

// The tool of "/open-editor": the tool named exactly by the query parameter "tool",
// else text.
EditorTool editorToolFromQuery(const QUrlQuery& query);

// "/" when the navigation carries no ViewerArgs (for "/viewer") or no EditorArgs (for
// "/edit"); only the argument's type is tested.
std::optional<QString> redirectWithoutViewerArgs(const RouteState& state);
std::optional<QString> redirectWithoutEditorArgs(const RouteState& state);

// The paths of the shell routes, in table order.
QStringList shellRoutePaths();

}  // namespace zarn
