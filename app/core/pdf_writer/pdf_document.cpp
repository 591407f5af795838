/*
 * Gathers objects, pages and shared resources in memory and writes them out as a PDF. Pages hold
 * only keys of the fonts, images and opacity states they use; their dictionaries and content
 * streams become objects when snapshot() builds a copy for saving. Both saveBytes() and save()
 * pass such a copy to writeFile(), so saving leaves the document's own objects as they were. An
 * object's number is its index in objects_ plus one, and objects are never removed, so numbers
 * stay valid.
 */
#include "core/pdf_writer/pdf_document.h"

#include "core/errors.h"
#include "core/pdf_writer/pdf_images.h"

#include <QBuffer>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zarn::writer {

namespace {

// These match the two slots made by the constructor. object() refuses both numbers because
// snapshot() supplies their contents.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;

void checkSize(double w, double h) {
  // The finite test is needed for NaN, which would pass both comparisons with 0.
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
    throw ArgumentError(QStringLiteral("Page size must be positive"));
}

}  // namespace

// Everything saving needs, copied out of the document.
struct PdfWriterDocument::Snapshot {
  // In number order, object n at index n - 1. QByteArray shares its data until one side changes
  // it, so copying the objects does not duplicate the stream bytes.
  std::vector<Object> objects;
  // Shared ownership keeps the handler alive for a running save even if the document drops or
  // replaces it.
  std::shared_ptr<const PdfEncryption> encryption;
  QByteArray id;
};

PdfWriterDocument::PdfWriterDocument() {
  objects_.resize(2);  // catalogue and page tree, filled in when saving
  // Without the flag writeFile() would write an empty value in place of the catalogue.
  objects_[0].set = true;
  objects_[1].set = true;
}

PdfWriterDocument::~PdfWriterDocument() = default;

int PdfWriterDocument::reserveObject() {
  // The slot stays unset until setObject() or setStream() fills it, so objects can refer to each
  // other before they exist. One never filled is still written, as an empty value.
  objects_.emplace_back();
  return int(objects_.size());
}

PdfWriterDocument::Object& PdfWriterDocument::object(int number) {
  if (number <= kPageTree || number > int(objects_.size()))
    throw RangeError(QStringLiteral("Object %1 outside 3..%2").arg(number).arg(objects_.size()));
  // The reference is good only until objects_ grows, so do not hold it across reserveObject().
  return objects_[size_t(number - 1)];
}

void PdfWriterDocument::setObject(int number, PdfValue value) {
  Object& o = object(number);
  // Starts from a fresh object so that replacing a stream with a plain value leaves no old data or
  // filter behind.
  o = Object{};
  o.set = true;
  o.value = std::move(value);
}

void PdfWriterDocument::setStream(int number, PdfDict dict, QByteArray data, StreamFilter filter) {
  Object& o = object(number);
  o = Object{};
  o.set = true;
  o.isStream = true;
  o.value = std::move(dict);
  o.data = std::move(data);
  o.filter = filter;
}

int PdfWriterDocument::addObject(PdfValue value) {
  const int n = reserveObject();
  setObject(n, std::move(value));
  return n;
}

int PdfWriterDocument::addStream(PdfDict dict, QByteArray data, StreamFilter filter) {
  const int n = reserveObject();
  setStream(n, std::move(dict), std::move(data), filter);
  return n;
}

int PdfWriterDocument::addPage(double width, double height) {
  checkSize(width, height);
  Page p;
  p.width = width;
  p.height = height;
  pages_.push_back(std::move(p));
  return int(pages_.size()) - 1;
}

PdfWriterDocument::Page& PdfWriterDocument::page(int index) {
  if (index < 0 || index >= int(pages_.size()))
    throw RangeError(QStringLiteral("Page %1 outside 0..%2").arg(index).arg(int(pages_.size()) - 1));
  return pages_[size_t(index)];
}

const PdfWriterDocument::Page& PdfWriterDocument::page(int index) const {
  // Borrows the range check of the other overload, which changes nothing.
  return const_cast<PdfWriterDocument*>(this)->page(index);
}

double PdfWriterDocument::pageWidth(int index) const { return page(index).width; }
double PdfWriterDocument::pageHeight(int index) const { return page(index).height; }

void PdfWriterDocument::appendContent(int index, const QByteArray& operators) {
  page(index).content += operators;
}

const QByteArray& PdfWriterDocument::pageContent(int index) const { return page(index).content; }

QByteArray PdfWriterDocument::useFont(int index, StandardFont font) {
  // Looked up first, so a bad page index throws before a font object is added.
  Page& p = page(index);
  const int key = int(font);
  if (!fontObjects_.count(key)) {
    PdfDict d;
    d.set("Type", name("Font"));
    d.set("Subtype", name("Type1"));
    d.set("BaseFont", name(baseFontName(font)));
    d.set("Encoding", name("WinAnsiEncoding"));
    fontObjects_[key] = addObject(std::move(d));
  }
  p.fonts.insert(key);
  // The name depends on the font alone, so it is the same on every page. snapshot() builds it
  // again from the key, and the two spellings must agree.
  return "F" + QByteArray::number(key + 1);
}

QByteArray PdfWriterDocument::useImage(int index, const PdfImage& image) {
  // A default PdfImage, with id -1, is refused here.
  if (image.id < 0 || image.id >= int(images_.size()))
    throw ArgumentError(QStringLiteral("The image does not belong to this document"));
  page(index).images.insert(image.id);
  return "Im" + QByteArray::number(image.id + 1);
}

QByteArray PdfWriterDocument::useOpacity(int index, double alpha) {
  Page& p = page(index);
  // Opacities are merged by thousandths: 0.3333 and 0.3334 both give key 333 and share one state.
  // A value that is not finite counts as opaque.
  const int key = int(std::lround(std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0) * 1000));
  int slot = -1;
  // A linear search is enough, since keys run from 0 to 1000 and the list cannot exceed 1001
  // entries.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].first == key) slot = int(i);
  if (slot < 0) {
    PdfDict d;
    d.set("Type", name("ExtGState"));
    d.set("ca", key / 1000.0);
    d.set("CA", key / 1000.0);
    states_.emplace_back(key, addObject(std::move(d)));
    slot = int(states_.size()) - 1;
  }
  // The page keeps the slot, not the key. Slots stay valid because states_ only grows, and the
  // resource name is the slot plus one.
  p.states.insert(slot);
  return "GS" + QByteArray::number(slot + 1);
}

PdfImage PdfWriterDocument::addImage(const QByteArray& encoded) {
  // A JPEG with another sample depth falls through to Qt's decoder and is stored as samples
  // instead.
  if (const auto jpeg = readJpegInfo(encoded); jpeg && jpeg->bitsPerComponent == 8) {
    // AsIs keeps the writer from deflating data that is compressed already. The returned id is the
    // index in images_, which in turn holds the object number.
    images_.push_back({addStream(jpegImageDictionary(*jpeg), encoded, StreamFilter::AsIs)});
    return {int(images_.size()) - 1, jpeg->width, jpeg->height};
  }
  QImage image;
  if (!image.loadFromData(encoded) || image.isNull())
    throw FormatError(QStringLiteral("The image could not be decoded"));
  return addImage(image);
}

PdfImage PdfWriterDocument::addImage(const QImage& image) {
  if (image.isNull()) throw ArgumentError(QStringLiteral("The image is empty"));
  RasterSamples raster = rasterSamples(image);
  PdfDict d;
  d.set("Type", name("XObject"));
  d.set("Subtype", name("Image"));
  d.set("Width", raster.width);
  d.set("Height", raster.height);
  d.set("ColorSpace", name(raster.gray ? "DeviceGray" : "DeviceRGB"));
  d.set("BitsPerComponent", 8);
  if (!raster.alpha.isEmpty()) {
    PdfDict m;
    m.set("Type", name("XObject"));
    m.set("Subtype", name("Image"));
    m.set("Width", raster.width);
    m.set("Height", raster.height);
    m.set("ColorSpace", name("DeviceGray"));
    m.set("BitsPerComponent", 8);
    // The mask has to be a stream object of its own, and is added before the picture so that its
    // number can go into the dictionary before that is moved away.
    d.set("SMask", ref(addStream(std::move(m), std::move(raster.alpha))));
  }
  images_.push_back({addStream(std::move(d), std::move(raster.samples))});
  return {int(images_.size()) - 1, raster.width, raster.height};
}

QByteArray PdfWriterDocument::documentId() const {
  // call_once lets several threads save at once and get the same identifier. If making it throws,
  // the flag stays unset and the next call tries again.
  std::call_once(idOnce_, [this] { id_ = newDocumentId(); });
  return id_;
}

void PdfWriterDocument::setEncryption(std::shared_ptr<const PdfEncryption> encryption) {
  encryption_ = std::move(encryption);
}

std::shared_ptr<PdfWriterDocument::Snapshot> PdfWriterDocument::snapshot() const {
  auto s = std::make_shared<Snapshot>();
  s->objects = objects_;
  s->encryption = encryption_;
  s->id = documentId();

  // The page objects, each with its content stream, go after everything else.
  auto addTo = [&s](Object o) {
    // Numbers continue after the document's own: with 5 objects, a first page with content puts
    // its stream at 6 and itself at 7. They exist only in the copy, so a later save does not pile
    // up pages.
    s->objects.push_back(std::move(o));
    return int(s->objects.size());
  };
  PdfArray kids;
  for (const Page& p : pages_) {
    PdfDict resources;
    if (!p.fonts.empty()) {
      PdfDict fonts;
      // at() finds an entry for each key, because useFont() creates the object before it records
      // the key on a page.
      for (int f : p.fonts) fonts.set("F" + QByteArray::number(f + 1), ref(fontObjects_.at(f)));
      resources.set("Font", std::move(fonts));
    }
    if (!p.images.empty()) {
      PdfDict xobjects;
      for (int i : p.images) xobjects.set("Im" + QByteArray::number(i + 1), ref(images_[size_t(i)].object));
      resources.set("XObject", std::move(xobjects));
    }
    if (!p.states.empty()) {
      PdfDict states;
      for (int i : p.states) states.set("GS" + QByteArray::number(i + 1), ref(states_[size_t(i)].second));
      resources.set("ExtGState", std::move(states));
    }
    PdfDict page;
    page.set("Type", name("Page"));
    page.set("Parent", ref(kPageTree));
    page.set("MediaBox", PdfArray{0, 0, p.width, p.height});
    page.set("Resources", std::move(resources));
    // A blank page gets no /Contents and takes one number instead of two.
    if (!p.content.isEmpty()) {
      Object content;
      content.set = true;
      content.isStream = true;
      content.value = PdfDict{};
      content.data = p.content;
      page.set("Contents", ref(addTo(std::move(content))));
    }
    Object po;
    po.set = true;
    po.value = std::move(page);
    kids.append(ref(addTo(std::move(po))));
  }
  PdfDict catalog;
  catalog.set("Type", name("Catalog"));
  catalog.set("Pages", ref(kPageTree));
  s->objects[0].value = std::move(catalog);
  PdfDict tree;
  tree.set("Type", name("Pages"));
  // Copied, not moved, because the count is read from kids on the next line.
  tree.set("Kids", kids);
  tree.set("Count", kids.size());
  s->objects[1].value = std::move(tree);
  return s;
}

namespace {

// Writes the snapshot, which it uses up: each stream's data is let go of once it is
// written, so that a document whose pictures only the snapshot still holds (its
// document gone) never holds them and the whole file at once.
QByteArray writeFile(PdfWriterDocument::Snapshot& s);

}  // namespace

QByteArray PdfWriterDocument::saveBytes() const { return writeFile(*snapshot()); }

QFuture<QByteArray> PdfWriterDocument::save() const {
  // QPromise can be moved but not copied; the shared pointer lets the caller and the worker's
  // lambda both hold it.
  auto promise = std::make_shared<QPromise<QByteArray>>();
  QFuture<QByteArray> future = promise->future();
  promise->start();
  std::shared_ptr<Snapshot> s;
  try {
    // Taken on the calling thread before returning, which is what frees the document to change
    // afterwards. A failure here, such as no random bytes for the identifier, is also reported
    // through the future.
    s = snapshot();
  } catch (...) {
    promise->setException(std::current_exception());
    promise->finish();
    return future;
  }
  QThreadPool::globalInstance()->start([promise, s] {
    try {
      promise->addResult(writeFile(*s));
    } catch (...) {
      promise->setException(std::current_exception());
    }
    // Reached after success and failure alike; otherwise anyone waiting on the future would wait
    // forever.
    promise->finish();
  });
  return future;
}

namespace {

QByteArray writeFile(PdfWriterDocument::Snapshot& s) {
  PdfFileWriter file(s.encryption, s.id);
  // Room for the whole file at once: growing the array as it fills would copy it each
  // time, holding two of it. Deflated streams take no more than about their data.
  qsizetype room = 1 << 16;
  // The extra covers deflate's overhead plus the object's head and dictionary: a stream of 6400
  // bytes counts as 6400 + 100 + 256 = 6756.
  for (const auto& o : s.objects) room += o.data.size() + o.data.size() / 64 + 256;
  file.reserve(room);
  const int count = int(s.objects.size());
  // A new writer hands out 1 to count, the same numbers the snapshot's references use. It must
  // come before the loop, since append() rejects unreserved numbers.
  file.reserveObjects(count);
  for (int i = 0; i < count; ++i) {
    auto& o = s.objects[size_t(i)];
    const int number = i + 1;
    if (!o.set) {
      file.writeObject(number, PdfValue());
    } else if (!o.isStream) {
      file.writeObject(number, o.value);
    } else {
      PdfDict dict = o.value.is<PdfDict>() ? o.value.as<PdfDict>() : PdfDict{};
      file.writeStream(number, std::move(dict), std::exchange(o.data, QByteArray()), o.filter);
    }
  }
  return file.finish(kCatalog);
}

}  // namespace

}  // namespace zarn::writer
