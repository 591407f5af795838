#pragma once
// The writer's document: indirect objects, pages, images, fonts, the document
// identifier and the encryption hook, saved as a PDF file with a cross-reference
// table.
//
//   PdfWriterDocument doc;
//   int page = doc.addPage(595.2756, 841.8898);
//   PdfCanvas canvas(doc, page);
//   canvas.drawText(...);
//   QByteArray pdf = doc.saveBytes();      // or doc.save() on a worker of its own
#include "core/pdf_writer/pdf_file_writer.h"
#include "core/pdf_writer/pdf_fonts.h"
#include "core/pdf_writer/pdf_objects.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace zarn::writer {

// An image added to a document, to be drawn on any of its pages.
struct PdfImage {
  int id = -1;  // the document's own index, -1 for none
  int pixelWidth = 0;
  int pixelHeight = 0;
  bool isValid() const { return id >= 0; }
};

class PdfWriterDocument {
public:
  PdfWriterDocument();
  ~PdfWriterDocument();
  PdfWriterDocument(const PdfWriterDocument&) = delete;
  PdfWriterDocument& operator=(const PdfWriterDocument&) = delete;

  // --- Objects ---------------------------------------------------------------
  // Numbers from 1; the catalogue and the page tree take the first two.
  int reserveObject();
  void setObject(int number, PdfValue value);
  void setStream(int number, PdfDict dict, QByteArray data, StreamFilter filter = StreamFilter::Deflate);
  int addObject(PdfValue value);
  int addStream(PdfDict dict, QByteArray data, StreamFilter filter = StreamFilter::Deflate);
  int objectCount() const { return int(objects_.size()); }

  // --- Pages -----------------------------------------------------------------
  // Adds a blank page of the size in points and returns its 0-based index.
  // Sizes must be positive and finite (else ArgumentError).
  int addPage(double width, double height);
  int pageCount() const { return int(pages_.size()); }
  double pageWidth(int page) const;
  double pageHeight(int page) const;
  // Appends content-stream operators to a page (the canvas does this).
  void appendContent(int page, const QByteArray& operators);
  const QByteArray& pageContent(int page) const;

  // Resource names for a page's /Resources; using one records it on the page.
  QByteArray useFont(int page, StandardFont font);
  QByteArray useImage(int page, const PdfImage& image);
  // A graphics state with this fill and stroke opacity (0..1).
  QByteArray useOpacity(int page, double alpha);

  // --- Images ----------------------------------------------------------------
  // A JPEG is stored unchanged (/DCTDecode), its size and colour space taken from its
  // frame header. Any other picture that Qt decodes (PNG, BMP, ...) is stored as
  // deflated samples, its transparency as a soft mask. Undecodable bytes are a
  // FormatError.
  PdfImage addImage(const QByteArray& encoded);
  PdfImage addImage(const QImage& image);

  // --- Identity and encryption -----------------------------------------------
  // 32 bytes: SHA-256 of the local time as text followed by 32 secure random bytes,
  // made on the first call and the same for the document's life. Written as both
  // elements of the trailer's /ID.
  QByteArray documentId() const;
  // At most one; a later call replaces the earlier handler.
  void setEncryption(std::shared_ptr<const PdfEncryption> encryption);
  bool isEncrypted() const { return encryption_ != nullptr; }

  // --- Saving ----------------------------------------------------------------
  // The complete file. Compression and encryption happen here.
  QByteArray saveBytes() const;
  // The same on a short-lived worker of its own; the document's state is copied
  // first, so the document may be changed or destroyed while it runs. A failure
  // comes back as the future's exception.
  QFuture<QByteArray> save() const;

  struct Snapshot;

private:
  struct Object {
    bool set = false;
    bool isStream = false;
    PdfValue value;  // the object, or the stream's dictionary
    QByteArray data;
    StreamFilter filter = StreamFilter::Deflate;
  };
  struct Page {
    double width = 0;
    double height = 0;
    QByteArray content;
    std::set<int> fonts;
    std::set<int> images;
    std::set<int> states;
  };
  struct Image {
    int object = 0;
  };

  Page& page(int index);
  const Page& page(int index) const;
  Object& object(int number);
  std::shared_ptr<Snapshot> snapshot() const;

  std::vector<Object> objects_;
  std::vector<Page> pages_;
  std::vector<Image> images_;
  std::map<int, int> fontObjects_;  // StandardFont -> object
  std::vector<std::pair<int, int>> states_;  // (alpha in thousandths, object)
  std::shared_ptr<const PdfEncryption> encryption_;
  mutable std::once_flag idOnce_;
  mutable QByteArray id_;
};

}  // namespace zarn::writer
