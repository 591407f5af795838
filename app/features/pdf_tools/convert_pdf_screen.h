#pragma once
// Converting a PDF into a word-processing file, a spreadsheet, a presentation of page
// pictures, plain text or Markdown. Without a target in its route the screen asks for one
// in a format sheet, whose last entry leads to the PDF-to-images tool.
#include "core/widgets/material_icons.h"
#include "core/widgets/modal_overlay.h"
#include "features/pdf_tools/domain/office/pdf_conversion.h"
#include "features/pdf_tools/tool_frame.h"

#include <QAbstractButton>
#include <QColor>
#include <QFuture>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace zarn {

class TextView;

// One choice of the convert screen or of its format sheet: the target (none for the
// images entry), its glyph and colour, and its place in the sheet's order (the index of
// its texts).
struct ConvertChoice {
  std::optional<pdf::ConvertTarget> target;
  MaterialIcon icon;
  QColor colour;
  int textIndex = 0;
};

// The five targets in the order they are offered (Word, Excel, PowerPoint, text,
// Markdown) with their colours on the screen; the sheet's list adds the images entry and
// gives the text target its own colour.
QList<ConvertChoice> convertScreenChoices();
QList<ConvertChoice> convertSheetChoices();

// A tappable choice: the tool icon, the title over the description, and in the sheet a
// chevron. On the screen the selected one is filled with the brand tint and framed in the
// brand colour, the others filled with the muted colour.
class ConvertChoiceTile : public QAbstractButton {
  Q_OBJECT
public:
  enum class Look { tile, sheetRow };
  ConvertChoiceTile(const ConvertChoice& choice, Look look, QWidget* parent = nullptr);
  const ConvertChoice& choice() const { return choice_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void retext();

protected:
  void paintEvent(QPaintEvent*) override;
  // A disabled tile is drawn faded, its texts and icon too.
  void changeEvent(QEvent*) override;

private:
  ConvertChoice choice_;
  Look look_;
  bool selected_ = false;
  TextView* title_ = nullptr;
  TextView* description_ = nullptr;
};

class ConvertPdfScreen : public OwnToolScreen {
  Q_OBJECT
public:
  // `to` is the route's "to" value: a target's name selects it and keeps the format sheet
  // from opening.
  explicit ConvertPdfScreen(const QString& to = {}, QWidget* parent = nullptr);
  ~ConvertPdfScreen() override;

  QFuture<void> load(const QString& name, const QByteArray& bytes) override;
  QFuture<void> run();
  // Opens the format sheet (one at a time).
  void askFormat();

  pdf::ConvertTarget target() const { return target_; }
  // Ignored while a conversion runs.
  void setTarget(pdf::ConvertTarget target);
  int pageCount() const { return pageCount_; }
  int pagesDone() const { return pagesDone_; }
  // The tile of a target while a document is loaded, else null.
  ConvertChoiceTile* tileFor(pdf::ConvertTarget target) const;
  // The format sheet on screen, or null.
  BottomSheet* formatSheet() const { return sheet_; }

protected:
  void refresh() override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void buildOptions();
  // The page's margins and the gap between the columns, wide or narrow.
  void spaceColumns();
  void chooseFromSheet(const ConvertChoice& choice);
  // The sheet lies over the window, not inside the screen: it goes when the screen does.
  void closeSheet();

  bool targetFromRoute_ = false;
  bool asked_ = false;
  pdf::ConvertTarget target_ = pdf::ConvertTarget::word;
  int pageCount_ = 0;
  int pagesDone_ = 0;
  int pagesTotal_ = 0;
  QList<ConvertChoiceTile*> tiles_;
  QPointer<BottomSheet> sheet_;
};

}  // namespace zarn
