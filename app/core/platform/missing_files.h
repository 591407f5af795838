#pragma once
// Files the app reads from the system while it runs (fonts, the toolkit's translations,
// image plugins). When one is missing the app goes on without it and says so once on
// stderr, naming the Debian package that brings it (scripts/packages.txt lists them all).
#include <QSet>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace zarn::platform {

using MissingFileSink = std::function<void(const QString& line)>;

inline MissingFileSink& missingFileSink() {
  static MissingFileSink sink;
  return sink;
}

// Where the reports go instead of stderr (tests); an empty sink restores stderr.
inline void setMissingFileSink(MissingFileSink sink) { missingFileSink() = std::move(sink); }

// The one line telling that `what` is missing, which package brings it and what the
// user sees meanwhile.
inline QString missingFileLine(const QString& what, const QString& package, const QString& effect) {
  return QStringLiteral("zarn: %1 is missing (Debian package %2); %3").arg(what, package, effect);
}

// Reports `what` once per run; later reports of the same `what` say nothing. Answers
// whether this call reported it.
inline bool reportMissingFile(const QString& what, const QString& package, const QString& effect) {
  static QSet<QString> told;
  if (told.contains(what)) return false;
  told.insert(what);
  const QString line = missingFileLine(what, package, effect);
  if (missingFileSink()) {
    missingFileSink()(line);
  } else {
    QTextStream(stderr) << line << Qt::endl;
  }
  return true;
}

}  // namespace zarn::platform
