// The shared tool views on their own.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "core/widgets/upload_prompt.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QPushButton>
#include <QSlider>

namespace zarn {
namespace {

// A tap is reported even when it changes nothing, while setValue moves the selection silently.
// That keeps a screen that sets the value from code from hearing its own change.
TEST(ToolViews, ChoiceChipsSelectAndReportEveryTap) {
  QList<int> heard;
  ChoiceWrap wrap(2, {{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}, {3, QStringLiteral("Three")}},
                  [&](int v) { heard.append(v); });
  EXPECT_TRUE(wrap.chipFor(2)->isChecked());
  wrap.chipFor(2)->click();  // the selected one too
  wrap.chipFor(3)->click();
  EXPECT_EQ(heard, (QList<int>{2, 3}));
  EXPECT_TRUE(wrap.chipFor(3)->isChecked());
  EXPECT_FALSE(wrap.chipFor(2)->isChecked());
  wrap.setValue(1);  // no report
  EXPECT_EQ(heard.size(), 2);
  EXPECT_TRUE(wrap.chipFor(1)->isChecked());
}

TEST(ToolViews, ASliderShowsTheRawValueWithItsThumbClamped) {
  QList<double> heard;
  // The value 0.5 lies above the maximum of 0.45. The text must show what is stored, 50%, while
  // the thumb stops at its end, and building the slider must not report a corrected value.
  LabeledSlider slider({QStringLiteral("Size"), 0.5, 0.0, 0.45, [&](double v) { heard.append(v); },
                        [](double v) { return QString::number(std::lround(v * 100)) + QLatin1Char('%'); }, std::nullopt});
  EXPECT_EQ(slider.valueText(), QStringLiteral("50%"));
  EXPECT_EQ(slider.slider()->value(), slider.slider()->maximum());
  EXPECT_TRUE(heard.isEmpty());
  slider.slider()->setValue(0);
  ASSERT_EQ(heard.size(), 1);
  EXPECT_DOUBLE_EQ(heard.first(), 0.0);
  EXPECT_EQ(slider.valueText(), QStringLiteral("0%"));
  // Nine divisions between 1 and 10 make steps of 1, so the positions run from 0 to 9 and position
  // 4 stands for 1 + 4 = 5.
  LabeledSlider steps({QStringLiteral("Amount"), 1, 1, 10, {}, {}, 9});
  EXPECT_EQ(steps.slider()->maximum(), 9);
  EXPECT_DOUBLE_EQ(steps.valueAt(4), 5.0);
}

// The button can be pressed only with an action set and while not busy. The test walks through no
// action, ready, busy and ready again, counting both callbacks.
TEST(ToolViews, TheRunCardWhileBusyAndWithoutAnAction) {
  ToolActionPanel panel;
  int runs = 0;
  int cancels = 0;
  panel.setLabel(QStringLiteral("Compress"));
  EXPECT_FALSE(panel.canPress());  // no action: disabled
  panel.setOnPressed([&] { ++runs; });
  panel.setOnCancel([&] { ++cancels; });
  EXPECT_TRUE(panel.canPress());
  // Having a cancel callback does not show the button; being busy does. isHidden is asked because
  // the panel itself is not shown, and isVisible would be false for any child of it.
  EXPECT_TRUE(panel.cancelButton()->isHidden());
  panel.button()->click();
  EXPECT_EQ(runs, 1);
  panel.setBusy(true);
  EXPECT_EQ(panel.shownLabel(), QStringLiteral("Converting..."));
  EXPECT_FALSE(panel.canPress());
  // A click on a disabled button emits nothing, so the count must stay at 1.
  panel.button()->click();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(panel.cancelButton()->isHidden());
  EXPECT_EQ(panel.cancelButton()->text(), QStringLiteral("Cancel"));
  panel.cancelButton()->click();
  EXPECT_EQ(cancels, 1);
  panel.setBusy(false);
  EXPECT_TRUE(panel.cancelButton()->isHidden());
  // The busy text only stands in for the label, which comes back unchanged.
  EXPECT_EQ(panel.shownLabel(), QStringLiteral("Compress"));
  EXPECT_TRUE(panel.canPress());
}

// The file name decides the card's form: without one it shows the prompt, with one the file and a
// change button.
TEST(ToolViews, TheFileCardPromptsThenShowsTheFile) {
  int picks = 0;
  PdfFileCard card({false, QColor(Qt::red), QStringLiteral("Drag a PDF here or tap to choose it"), [&] { ++picks; }});
  ASSERT_NE(card.prompt(), nullptr);
  EXPECT_EQ(card.prompt()->subtitleView()->text(), QStringLiteral("You haven't chosen any PDF yet."));
  card.prompt()->button()->click();
  EXPECT_EQ(picks, 1);
  // Starting from a copy of the card's options keeps the colour and the pick callback while only a
  // few fields change.
  PdfFileCard::Options loaded = card.options();
  loaded.fileName = QStringLiteral("a.pdf");
  loaded.detail = QStringLiteral("3 pages · 2 KB");
  loaded.compact = false;
  card.setOptions(loaded);
  ASSERT_NE(card.changeButton(), nullptr);
  EXPECT_EQ(card.changeButton()->text(), QStringLiteral("Change PDF"));  // a text button when not compact
  loaded.compact = true;
  loaded.busy = true;
  card.setOptions(loaded);
  // The button is fetched from the card again after each setOptions, so the test does not rely on
  // the same widget being kept.
  EXPECT_TRUE(card.changeButton()->text().isEmpty());  // an icon button with its tooltip
  EXPECT_EQ(card.changeButton()->toolTip(), QStringLiteral("Change PDF"));
  EXPECT_FALSE(card.changeButton()->isEnabled());
}

}  // namespace
}  // namespace zarn
