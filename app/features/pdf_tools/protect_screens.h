#pragma once
// Putting a password on a PDF (an AES-128 copy made of page pictures) and taking it off
// again. Both screens load one PDF by hand-over, pick or drop, and keep their own state.
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/tool_frame.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace zarn {

namespace platform {
class FileDropTarget;
}

class ChoiceWrap;
class PdfFileCard;
class ToolActionPanel;
class ToolHeader;
class ToolTextField;

// The protect screen's check of the two fields: none while the first is empty, then too
// short (under 4 UTF-16 units), characters that readers cannot take (outside Latin-1),
// and a mismatch once the repeat is not empty.
enum class PasswordProblem { none, tooShort, notLatin1, mismatch };
PasswordProblem passwordProblem(const QString& password, const QString& repeat);
// Ready to protect: no problem, at least 4 units, and the repeat equal to it.
bool passwordsReady(const QString& password, const QString& repeat);

class ProtectScreen : public OwnToolScreen {
  Q_OBJECT
public:
  explicit ProtectScreen(QWidget* parent = nullptr);

  QFuture<void> load(const QString& name, const QByteArray& bytes) override;
  QFuture<void> run();

  int pageCount() const { return pageCount_; }
  bool highQuality() const { return high_; }
  void setHighQuality(bool high);
  int pagesDone() const { return pagesDone_; }
  // Pixels per point of the chosen quality: 2.08 (150 dpi) or 3.0 (216 dpi).
  double scale() const { return high_ ? 3.0 : 2.08; }
  QLineEdit* passwordField() const;
  QLineEdit* repeatField() const;
  std::optional<QString> error() const;

protected:
  void refresh() override;

private:
  void buildOptions();

  int pageCount_ = 0;
  bool show_ = false;
  bool high_ = false;
  int pagesDone_ = 0;
  QString password_;
  QString repeat_;
  ToolTextField* passwordView_ = nullptr;
  ToolTextField* repeatView_ = nullptr;
  ChoiceWrap* quality_ = nullptr;
};

class UnlockScreen : public OwnToolScreen {
  Q_OBJECT
public:
  explicit UnlockScreen(QWidget* parent = nullptr);

  QFuture<void> load(const QString& name, const QByteArray& bytes) override;
  QFuture<void> unlock();

  bool isProtected() const { return protected_; }
  bool wrongPassword() const { return wrong_; }
  QLineEdit* passwordField() const;

protected:
  void refresh() override;

private:
  void buildOptions();

  bool protected_ = false;
  bool show_ = false;
  bool wrong_ = false;
  QString password_;
  ToolTextField* passwordView_ = nullptr;
};

}  // namespace zarn
