#pragma once
// The frame around the pages of shell routes. For now it shows its content alone.
#include "core/router/router.h"

namespace zarn {

class PassThroughShellFrame : public ShellFrame {
  Q_OBJECT
public:
  explicit PassThroughShellFrame(QWidget* parent = nullptr);
  void setContent(QWidget* navigator) override;
  void setLocation(const QString& path) override { location_ = path; }
  const QString& location() const { return location_; }

private:
  QString location_;
};

}  // namespace zarn
