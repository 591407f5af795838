#pragma once
// Whether the what's-new card of this version is to be shown. The holder decides once,
// when it is made: a version already seen hides the card; a user who finished onboarding
// before sees it; a fresh install stores this version as seen and never sees it.
#include "core/platform/preferences.h"
#include "core/state/notifier.h"
#include "core/state/scope.h"

#include <QFuture>
#include <QString>

namespace zarn {

inline const QString kWhatsNewSeenKey = QStringLiteral("whatsnew_seen_v1");
inline const QString kWhatsNewVersion = QStringLiteral("1.7.5");

class WhatsNewNotifier : public StateNotifier<bool> {
  Q_OBJECT
public:
  explicit WhatsNewNotifier(platform::PreferencesStore& store);

  bool isVisible() const { return state(); }
  // Shows the card now; nothing is stored.
  void show();
  // Hides the card, then stores this version as seen.
  QFuture<void> dismiss();

private:
  platform::PreferencesStore& store_;
};

extern const Provider<WhatsNewNotifier> whatsNewProvider;

}  // namespace zarn
