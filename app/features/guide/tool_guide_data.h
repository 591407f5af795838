#pragma once
// The steps of the tool guide: which tool route has a guide, and its three steps in the
// active language.
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn {

class AppLocalizations;

// The preference that remembers whether the user closed the guide (shared by all tools).
inline const QString kToolGuideCollapsedKey = QStringLiteral("tool_guide_collapsed_v1");

// The guide key of a route path ("/merge" gives "Merge"), or none for a route without a
// guide.
std::optional<QString> guideKeyForRoute(const QString& path);

// The three steps of a guide key in the texts' language; empty for any other key.
QStringList guideSteps(const AppLocalizations& texts, const QString& key);

}  // namespace zarn
