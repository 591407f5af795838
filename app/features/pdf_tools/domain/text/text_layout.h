#pragma once
// Where the text of a page stands: runs of characters on one line, lines and paragraphs,
// and search hits. Positions are fractions of the page's width and height with the origin
// at the top left, so top < bottom for every box.
#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zarn::pdf {

// A piece of one text line: its box and its characters as read (not trimmed, never blank).
struct TextRun {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  QString text;

  bool operator==(const TextRun&) const = default;
};

// The box of one line of a block.
struct LineBox {
  double bottom = 0;
  double left = 0;
  double right = 0;
  double top = 0;

  bool operator==(const LineBox&) const = default;
};

// A block of text (a run, a line or a paragraph) with the boxes of its lines.
struct TextBlock {
  QString text;
  QList<LineBox> lines;  // at least one

  double left() const;
  double top() const;
  double right() const;
  double bottom() const;
  double width() const;
  // The median line height: the heights sorted ascending, the one at index count / 2.
  double lineHeight() const;
  // The median distance between neighbouring line tops; lineHeight() below two lines.
  double pitch() const;

  bool operator==(const TextBlock&) const = default;
};

// The blocks of one page at three granularities.
struct PageTextBlocks {
  QList<TextBlock> runs;
  QList<TextBlock> lines;
  QList<TextBlock> paragraphs;

  bool operator==(const PageTextBlocks&) const = default;
};

// One found occurrence of a search term.
struct TextHit {
  int page = 0;  // 1-based
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  bool operator==(const TextHit&) const = default;
};

// Lower-cases text one character at a time, keeping a character whose lower case would take
// a different number of UTF-16 units, so positions still line up with the character boxes.
QString lowerAligned(const QString& text);

// The search terms as searched: trimmed, empty ones dropped, lower-cased.
QStringList searchTerms(const QStringList& terms);

// The non-overlapping occurrences of each (already prepared) term in one page's characters,
// page by page order kept: term by term, and in text order within a term. The page's width
// and height are in points; the boxes in points on the displayed page, top-left origin.
QList<TextHit> findHitsInPage(const engine::EnginePageText& pageText, const QStringList& terms,
                              int page, double pageWidth, double pageHeight);

// Cuts a page's characters into runs that stand together on one line.
QList<TextRun> textRunsFromChars(const engine::EnginePageText& pageText, double pageWidth,
                                 double pageHeight);

// Groups runs into lines and paragraphs; the page's width and height are in points.
PageTextBlocks groupTextBlocks(const QList<TextRun>& runs, double pageWidth, double pageHeight);

}  // namespace zarn::pdf
