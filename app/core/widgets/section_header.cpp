/*
 * Puts a one-line title and an optional trailing widget in a row; the title takes the spare width,
 * so the trailing widget sits at the far end.
 */
#include "core/widgets/section_header.h"

#include <QHBoxLayout>

#include "core/theme/zarn_colors.h"
#include "core/widgets/text_view.h"

namespace zarn {

SectionHeader::SectionHeader(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  title_ = new TextView(title, 18, 700, [](const ZarnColors& c) { return c.textPrimary; }, this);
  // A title too long for its space is elided.
  title_->setMaxLines(1);
  title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  title_->setAccessibleDescription(QStringLiteral("heading"));
  row->addWidget(title_, 1);
  if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
}

}  // namespace zarn
