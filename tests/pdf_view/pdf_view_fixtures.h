#pragma once
// Small PDFs written by the tests: pages of given sizes with a few lines of text, and an
// optional outline.
#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace zarn::test {

struct FixtureBookmark {
  QString title;
  int page = 0;  // 1-based; 0 for no destination
  QList<FixtureBookmark> children;
};

struct FixturePage {
  QSizeF size{600, 800};
  QStringList lines;  // drawn from the top left, 24 points apart
};

QByteArray makePdf(const QList<FixturePage>& pages, const QList<FixtureBookmark>& outline = {});

// n pages of w × h points, page k showing "Page k".
QByteArray makeNumberedPdf(int n, double w = 600, double h = 800);

}  // namespace zarn::test
