#pragma once
// A section's title row: the title in the large title style, then an optional trailing view.
#include <QWidget>

namespace zarn {

class TextView;

class SectionHeader : public QWidget {
  Q_OBJECT
public:
  explicit SectionHeader(const QString& title, QWidget* trailing = nullptr,
                         QWidget* parent = nullptr);
  TextView* titleView() const { return title_; }

private:
  TextView* title_;
};

}  // namespace zarn
