#pragma once
// The shared views of the tool screens: the title block with its back arrow and guide, the
// run card with its button and privacy note, the PDF file card, option cards, choice chips
// and a labelled slider. They show what they are given; a screen keeps the state and
// passes the new values in after each change (the setters repaint only what changed).
#include "core/widgets/material_icons.h"
#include "core/widgets/surface_panel.h"

#include <QColor>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace zarn {

class PrimaryButton;
class TextView;
class ToolGuide;
class UploadPrompt;

// The title block: a back arrow, the two-part title (the second part in the brand-text
// colour; 34 px in the wide layout, 24 otherwise), the optional trailing view, the
// subtitle and the tool guide of the current route. Back pops the route when the router
// can, else goes to "/tools".
class ToolHeader : public QWidget {
  Q_OBJECT
public:
  ToolHeader(const QString& titleA, const QString& titleB, const QString& subtitle,
             QWidget* trailing = nullptr, QWidget* parent = nullptr);

  void setTexts(const QString& titleA, const QString& titleB, const QString& subtitle);
  // Replaces the trailing view (none removes it); the header takes it over.
  void setTrailing(QWidget* trailing);

  QString titleA() const { return titleA_; }
  QString titleB() const { return titleB_; }
  QString subtitle() const;
  QAbstractButton* backButton() const { return back_; }
  ToolGuide* guide() const { return guide_; }
  QWidget* trailing() const { return trailing_; }
  // The title's font size in force (34 or 24).
  int titleSize() const;

protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

private:
  void restyle();

  QString titleA_;
  QString titleB_;
  QAbstractButton* back_ = nullptr;
  QLabel* title_ = nullptr;
  TextView* subtitle_ = nullptr;
  QWidget* trailing_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  ToolGuide* guide_ = nullptr;
};

// The run card: a card with the status line, the optional detail line and the optional
// extra view; the main button (its label, or "Converting..." with a spinner while busy);
// and the lock with the note that nothing leaves the device.
class ToolActionPanel : public QWidget {
  Q_OBJECT
public:
  explicit ToolActionPanel(QWidget* parent = nullptr);

  void setStatus(const QString& status);
  void setDetail(const std::optional<QString>& detail);
  void setLabel(const QString& label);
  void setIcon(MaterialIcon icon);
  void setBusy(bool busy);
  // No action disables the button.
  void setOnPressed(std::function<void()> action);
  // A view under the detail line inside the card (none removes it); taken over.
  void setExtra(QWidget* extra);
  // For runs that can be stopped: while busy, a "Cancel" text button in the card calls the
  // action (none: no button). The tool tells a cancelled run apart by its own flag and shows
  // toolCancelled() when it ends.
  void setOnCancel(std::function<void()> action);

  QString status() const;
  std::optional<QString> detail() const;
  bool isBusy() const { return busy_; }
  PrimaryButton* button() const { return button_; }
  QWidget* extra() const { return extra_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  // The button's text as shown ("Converting..." while busy).
  QString shownLabel() const;
  // True when pressing the button would run the action.
  bool canPress() const;

private:
  void retext();

  QString label_;
  bool busy_ = false;
  std::function<void()> action_;
  std::function<void()> cancelAction_;
  QWidget* card_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
  QVBoxLayout* cardColumn_ = nullptr;
  TextView* status_ = nullptr;
  TextView* detail_ = nullptr;
  QWidget* extra_ = nullptr;
  PrimaryButton* button_ = nullptr;
  TextView* note_ = nullptr;
};

// The PDF card: without a file the upload prompt (title `prompt`, second line "You haven't
// chosen any PDF yet."); with one the PDF badge, the name and detail and a "Change PDF"
// button (an icon button when compact). Its border is the brand colour while dragging.
class PdfFileCard : public QWidget {
  Q_OBJECT
public:
  struct Options {
    bool compact = false;
    QColor accent;  // the prompt's accent; the brand colour when not valid
    QString prompt;
    std::function<void()> onPick;
    std::optional<QString> fileName;
    std::optional<QString> detail;
    bool dragging = false;
    bool busy = false;
    bool showChange = true;       // the change button beside a loaded file
    bool promptHighlight = true;  // the prompt is tinted while dragging (the border always shows it)
  };

  explicit PdfFileCard(Options options, QWidget* parent = nullptr);
  void setOptions(Options options);
  const Options& options() const { return options_; }

  UploadPrompt* prompt() const { return prompt_; }
  QAbstractButton* changeButton() const { return change_; }
  TextView* nameView() const { return name_; }
  TextView* detailView() const { return detail_; }
  QColor borderColour() const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void rebuild();

  Options options_;
  bool showsFile_ = false;
  bool builtCompact_ = false;
  QColor builtAccent_;
  bool built_ = false;
  QVBoxLayout* column_ = nullptr;
  UploadPrompt* prompt_ = nullptr;
  QWidget* fileRow_ = nullptr;
  TextView* name_ = nullptr;
  TextView* detail_ = nullptr;
  QAbstractButton* change_ = nullptr;
};

// A card of options: the title above the child view.
class OptionCard : public SurfacePanel {
  Q_OBJECT
public:
  OptionCard(const QString& title, QWidget* child, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  QString title() const;
  QWidget* child() const { return child_; }
  // The body's column, for cards that hold more than one view.
  QVBoxLayout* body() const { return body_; }

private:
  TextView* title_;
  QWidget* child_;
  QVBoxLayout* body_;
};

// A wrapping row of choice chips, one per option; the chip whose value equals the
// selected value is filled with the brand colour. Tapping a chip (the selected one too)
// selects it and calls onSelected with its value. Values are ints; choiceWrap() below
// makes one over an enumeration or any type convertible to int.
class ChoiceWrap : public QWidget {
  Q_OBJECT
public:
  ChoiceWrap(int value, QList<std::pair<int, QString>> options, std::function<void(int)> onSelected,
             QWidget* parent = nullptr);

  int value() const { return value_; }
  // Selects a value without calling onSelected.
  void setValue(int value);
  // New labels for the same values, in the same order.
  void setLabels(const QStringList& labels);
  void setChipsEnabled(bool enabled);
  QList<QPushButton*> chips() const { return chips_; }
  // The chip of a value, or null.
  QPushButton* chipFor(int value) const;
  QStringList labels() const;

private:
  void select(int value);

  int value_;
  QList<int> values_;
  QList<QPushButton*> chips_;
  std::function<void(int)> onSelected_;
};

template <class T>
ChoiceWrap* choiceWrap(T value, const QList<std::pair<T, QString>>& options,
                       std::function<void(T)> onSelected, QWidget* parent = nullptr) {
  QList<std::pair<int, QString>> raw;
  for (const auto& [v, label] : options) raw.append({static_cast<int>(v), label});
  return new ChoiceWrap(
      static_cast<int>(value), raw,
      [onSelected](int v) {
        if (onSelected) onSelected(static_cast<T>(v));
      },
      parent);
}

// A label with the formatted value at its right, over a slider from min to max (in
// `divisions` steps, or continuous). The thumb stands at the value clamped into the range;
// the text shows the value as given.
class LabeledSlider : public QWidget {
  Q_OBJECT
public:
  struct Options {
    QString label;
    double value = 0;
    double min = 0;
    double max = 1;
    std::function<void(double)> onChanged;
    std::function<QString(double)> format;
    std::optional<int> divisions;
  };

  explicit LabeledSlider(Options options, QWidget* parent = nullptr);

  // Moves the thumb and the text without calling onChanged.
  void setValue(double value);
  void setLabel(const QString& label);
  // A new range (and steps); the value is kept.
  void setRange(double min, double max, std::optional<int> divisions);
  double value() const { return options_.value; }
  QString valueText() const;
  QString label() const;
  QSlider* slider() const { return slider_; }
  // The real value that a slider position stands for.
  double valueAt(int position) const;

private:
  int positionOf(double value) const;
  int steps() const;

  Options options_;
  TextView* label_ = nullptr;
  TextView* valueText_ = nullptr;
  QSlider* slider_ = nullptr;
  bool syncing_ = false;
};

// A one-line text field with its hint and an error line under it (shown only with an
// error). Every edit calls onChanged with the whole text.
class ToolTextField : public QWidget {
  Q_OBJECT
public:
  ToolTextField(const QString& text, const QString& hint, std::function<void(const QString&)> onChanged,
                QWidget* parent = nullptr);

  void setHint(const QString& hint);
  void setError(const std::optional<QString>& error);
  void setText(const QString& text);
  QString text() const;
  std::optional<QString> error() const;
  QLineEdit* edit() const { return edit_; }

private:
  QLineEdit* edit_;
  TextView* error_;
  std::function<void(const QString&)> onChanged_;
};

// A wrapped body text in the secondary colour, for the notes inside option cards.
TextView* toolNote(const QString& text, QWidget* parent = nullptr);

}  // namespace zarn
