#pragma once
// Removing hidden data from a finished document, for the tools that promise it is gone.
// Both functions run on the engine worker, take a whole PDF and return a new one; objects
// that they take out of use are deleted, so none of their bytes stay in the file.
#include <QByteArray>
#include <QStringList>

namespace zarn::engine {

// Drops what tells who made the document and when: the document information dictionary,
// every /Metadata stream (the catalog's and those of pages, pictures and forms in the
// resources), /PieceInfo and /LastModified, and the dates (/M, /CreationDate) of every
// annotation and the author (/T) of every annotation that is not a form widget (a widget's
// /T is its field name).
QByteArray scrubAuthorsAndDates(const QByteArray& pdf);

// Drops every annotation, with its appearance streams and form field, whose texts or
// appearance streams contain one of the terms, ignoring case; empty terms are ignored.
QByteArray dropAnnotationsMentioning(const QByteArray& pdf, const QStringList& terms);

}  // namespace zarn::engine
