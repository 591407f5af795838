#pragma once
// The page-list tools: rotate, delete pages, repair, reverse, duplicate pages and clean
// metadata. Each lists, in order, the pages of the loaded document that the new one holds
// and the quarter turns added to each, and rearranges the document that way.
#include "features/pdf_tools/single_pdf_tool.h"

#include <QList>
#include <QString>

#include <optional>

namespace zarn {

class ChoiceWrap;
class TextView;
class ToolTextField;

// The pages a typed field names, in the order first named (a page named twice counts
// once), or none for an empty or blank text and for text that does not parse against the
// page count. A result that is not none holds at least one page.
std::optional<QList<int>> pagesFrom(const QString& text, int pageCount);

// The error under a typed pages field: the invalid-pages text when the text is not empty
// (blanks count) and names no pages, else none.
std::optional<QString> pagesFieldError(const QString& text, int pageCount);

// Which pages the rotate tool turns.
enum class RotateScope { all, odd, even, custom };

class RotatePdfScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit RotatePdfScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFFC77A0B); }
  QString actionLabel() const override;
  MaterialIcon actionIcon() const override;
  bool canRun() const override;
  QString outputSuffix() const override { return QStringLiteral("_girado"); }

  int turns() const { return turns_; }
  RotateScope scope() const { return scope_; }
  // The pages that are turned, or none.
  std::optional<QList<int>> selected() const;
  ChoiceWrap* turnChoice() const { return turnChoice_; }
  ChoiceWrap* scopeChoice() const { return scopeChoice_; }
  ToolTextField* pagesField() const { return pagesField_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  int turns_ = 1;
  RotateScope scope_ = RotateScope::all;
  QString pagesText_;
  ChoiceWrap* turnChoice_ = nullptr;
  ChoiceWrap* scopeChoice_ = nullptr;
  ToolTextField* pagesField_ = nullptr;
};

class DeletePagesScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit DeletePagesScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFFE0603F); }
  QString actionLabel() const override;
  MaterialIcon actionIcon() const override;
  bool canRun() const override;
  QString outputSuffix() const override { return QStringLiteral("_sin_paginas"); }

  ToolTextField* pagesField() const { return pagesField_; }
  // The line under the field.
  QString summary() const;

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  QString pagesText_;
  ToolTextField* pagesField_ = nullptr;
  TextView* summary_ = nullptr;
};

// Repair and clean metadata: the document rebuilt from all of its pages, unchanged.
class RebuildPdfScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  enum class Kind { repair, cleanMetadata };
  explicit RebuildPdfScreen(Kind kind, QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override;
  QString actionLabel() const override;
  MaterialIcon actionIcon() const override;
  QString outputSuffix() const override;

protected:
  QWidget* buildOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  Kind kind_;
};

class RepairPdfScreen : public RebuildPdfScreen {
  Q_OBJECT
public:
  explicit RepairPdfScreen(QWidget* parent = nullptr) : RebuildPdfScreen(Kind::repair, parent) {}
};

class CleanMetadataScreen : public RebuildPdfScreen {
  Q_OBJECT
public:
  explicit CleanMetadataScreen(QWidget* parent = nullptr)
      : RebuildPdfScreen(Kind::cleanMetadata, parent) {}
};

class ReversePagesScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit ReversePagesScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF2F6FEB); }
  QString actionLabel() const override;
  QString outputSuffix() const override { return QStringLiteral("_invertido"); }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  TextView* note_ = nullptr;
};

class DuplicatePagesScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit DuplicatePagesScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF7A55E0); }
  QString actionLabel() const override;
  bool canRun() const override;
  QString outputSuffix() const override { return QStringLiteral("_duplicado"); }

  int copies() const { return copies_; }
  ToolTextField* pagesField() const { return pagesField_; }
  ChoiceWrap* copiesChoice() const { return copiesChoice_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  QString pagesText_;
  int copies_ = 1;
  ToolTextField* pagesField_ = nullptr;
  ChoiceWrap* copiesChoice_ = nullptr;
};

// The page edits of each tool, as pure rules over the page count and the options.
QList<pdf::PageEdit> rotateEdits(int pageCount, const QList<int>& pages, int turns);
QList<pdf::PageEdit> deleteEdits(int pageCount, const QList<int>& pages);
QList<pdf::PageEdit> reverseEdits(int pageCount);
QList<pdf::PageEdit> duplicateEdits(int pageCount, const QList<int>& pages, int copies);
QList<pdf::PageEdit> allPageEdits(int pageCount);

}  // namespace zarn
