#pragma once
// Making a PDF from something that is not a PDF: an Office, text or Markdown file, or a web
// page fetched by its address. Each screen is one centred column with its own state.
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace zarn {

namespace platform {
class FileDropTarget;
}

class PrimaryButton;
class TextView;
class ToolHeader;
class ToolTextField;
class OfficeFileCard;
class OptionCard;

// The kinds the Office screen takes, by extension in lower case without its dot.
const QStringList& officeInputKinds();

class OfficeToPdfScreen : public QWidget {
  Q_OBJECT
public:
  explicit OfficeToPdfScreen(QWidget* parent = nullptr);

  const std::optional<QString>& fileName() const { return fileName_; }
  bool isLoaded() const { return bytes_.has_value(); }
  bool isBusy() const { return busy_; }
  bool isDragging() const { return dragging_; }

  QFuture<void> pick();
  void dropFiles(const QStringList& paths);
  QFuture<void> run();

  PrimaryButton* button() const { return button_; }
  QString noteText() const;
  OfficeFileCard* fileCard() const { return card_; }

protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

private:
  void refresh();
  void relayout();
  void setFile(const QString& name, const QByteArray& bytes);

  std::optional<QString> fileName_;
  std::optional<QByteArray> bytes_;
  bool busy_ = false;
  bool dragging_ = false;

  QVBoxLayout* column_ = nullptr;
  ToolHeader* header_ = nullptr;
  OfficeFileCard* card_ = nullptr;
  PrimaryButton* button_ = nullptr;
  TextView* note_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

class HtmlToPdfScreen : public QWidget {
  Q_OBJECT
public:
  explicit HtmlToPdfScreen(QWidget* parent = nullptr);

  // The address worked out from the field, or none.
  std::optional<QUrl> uri() const;
  bool isBusy() const { return busy_; }
  QFuture<void> run();

  QLineEdit* addressField() const;
  std::optional<QString> error() const;
  PrimaryButton* button() const { return button_; }

  // The example address of the hint and of the error text.
  static QString exampleAddress();

protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

private:
  void refresh();
  void relayout();

  bool busy_ = false;
  QVBoxLayout* column_ = nullptr;
  ToolHeader* header_ = nullptr;
  OptionCard* card_ = nullptr;
  ToolTextField* field_ = nullptr;
  PrimaryButton* button_ = nullptr;
  TextView* note_ = nullptr;
};

}  // namespace zarn
