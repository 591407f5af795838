#pragma once
// Sharing a file through the desktop: the desktop portal's e-mail composer with the file
// attached where a portal answers on the session bus, else xdg-email --attach.
#include <QFuture>
#include <QRect>
#include <QString>

namespace zarn::platform {

class Sharing {
public:
  virtual ~Sharing() = default;
  // Offers the file at `path` (of the MIME type, shown under `title`) to the desktop.
  // `anchor` is the window rectangle the share sheet points at, where the desktop has
  // such a sheet. Completes once the desktop took it; fails when it could not.
  virtual QFuture<void> shareFile(const QString& path, const QString& mimeType, const QString& title,
                                  const QRect& anchor) = 0;
};

// The sharing in force: the one installed with setSharing, else DesktopSharing.
Sharing& sharing();
void setSharing(Sharing* sharing);

class DesktopSharing final : public Sharing {
public:
  QFuture<void> shareFile(const QString& path, const QString& mimeType, const QString& title,
                          const QRect& anchor) override;
};

}  // namespace zarn::platform
