#include "features/pdf_tools/domain/protect/protect_operations.h"

#include "core/errors.h"
#include "core/pdf_writer/pdf_file_writer.h"
#include "core/pdf_writer/pdf_images.h"
#include "core/pdf_writer/pdf_layout.h"
#include "features/pdf_tools/domain/protect/aes_v2_encryption.h"
#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/page_rendering.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zarn::pdf {

using namespace writer;

namespace {

constexpr int kProtectJpegQuality = 85;

// Pictures that fill their page, no margins.
ElementPtr fullPagePicture(PdfLayoutDocument& doc, const QByteArray& picture) {
  return positionedFill(image(doc.addImage(picture)));
}

// A fraction of a page side as a length of at least 1 and at most the side.
double boxLength(double fraction, double side) {
  return std::clamp(fraction * side, 1.0, std::max(side, 1.0));
}

// The protected file, written as the pages arrive: the catalogue and the page tree
// first, then for each page its picture, its content and the page itself. The numbers
// are fixed from the start, so a page's objects are written the moment its picture
// comes, and a picture is encrypted on the thread that drew it.
class ProtectedFile {
public:
  static constexpr int kCatalog = 1;
  static constexpr int kPageTree = 2;

  ProtectedFile(const QString& password, QList<PageSize> sizes)
      : sizes_(std::move(sizes)), file_(encryptionFor(password, id_), id_) {
    file_.reserveObjects(2 + 3 * int(sizes_.size()));
  }

  int pageCount() const { return int(sizes_.size()); }

  // Any thread: the picture of page `index` (0-based) as its encrypted object.
  QByteArray pictureObject(int index, const QByteArray& jpeg) const {
    const auto info = readJpegInfo(jpeg);
    if (!info) throw StateError(QStringLiteral("Could not encode the page"));
    return file_.streamBytes(pictureOf(index), jpegImageDictionary(*info), jpeg, StreamFilter::AsIs);
  }

  // Pages come in order: the picture made by pictureObject, then the page showing it
  // stretched over the whole page.
  void writePage(int index, const QByteArray& picture) {
    if (index != written_) throw StateError(QStringLiteral("Pages came out of order"));
    const PageSize& size = sizes_.at(index);
    const int first = pictureOf(index);
    file_.append(first, picture);
    const QByteArray w = formatNumber(size.width);
    const QByteArray h = formatNumber(size.height);
    file_.writeStream(first + 1, PdfDict{}, "q\n" + w + " 0 0 " + h + " 0 0 cm\n/Im1 Do\nQ\n");
    PdfDict xobjects;
    xobjects.set("Im1", ref(first));
    PdfDict resources;
    resources.set("XObject", std::move(xobjects));
    PdfDict page;
    page.set("Type", writer::name("Page"));
    page.set("Parent", ref(kPageTree));
    page.set("MediaBox", PdfArray{0, 0, size.width, size.height});
    page.set("Resources", std::move(resources));
    page.set("Contents", ref(first + 1));
    file_.writeObject(first + 2, std::move(page));
    ++written_;
  }

  // Once every page is written: the page tree, the catalogue and the file's end.
  QByteArray finish() {
    if (written_ != pageCount()) throw StateError(QStringLiteral("Not every page was rendered"));
    PdfArray kids;
    for (int i = 0; i < pageCount(); ++i) kids.append(ref(pictureOf(i) + 2));
    PdfDict tree;
    tree.set("Type", writer::name("Pages"));
    tree.set("Kids", kids);
    tree.set("Count", kids.size());
    file_.writeObject(kPageTree, std::move(tree));
    PdfDict catalog;
    catalog.set("Type", writer::name("Catalog"));
    catalog.set("Pages", ref(kPageTree));
    file_.writeObject(kCatalog, std::move(catalog));
    return file_.finish(kCatalog);
  }

private:
  static int pictureOf(int index) { return 3 + 3 * index; }

  static std::shared_ptr<const PdfEncryption> encryptionFor(const QString& password, const QByteArray& id) {
    return std::make_shared<const AesV2Encryption>(id, password);
  }

  QList<PageSize> sizes_;
  QByteArray id_ = newDocumentId();
  PdfFileWriter file_;
  int written_ = 0;
};

}  // namespace

QFuture<QByteArray> protectPdf(const PdfSource& source, const QString& password, ProgressCallback onProgress,
                               double scale) {
  if (password.isEmpty())
    return QtFuture::makeExceptionalFuture<QByteArray>(std::make_exception_ptr(ArgumentError(QStringLiteral("password is empty"))));
  auto run = AsyncRun<QByteArray>::start();
  run->await(readPageSizes(source), [run, source, password, onProgress, scale](QList<PageSize> sizes) {
    auto file = std::make_shared<ProtectedFile>(password, sizes);
    QList<int> pages;
    for (int i = 1; i <= sizes.size(); ++i) pages << i;
    RenderPagesOptions options;
    options.jpgQuality = kProtectJpegQuality;
    options.onProgress = onProgress;
    // Only the pages being drawn and the file written so far are held: each picture is
    // encrypted where it was drawn and written as soon as the pages before it are.
    options.transform = [file = std::shared_ptr<const ProtectedFile>(file)](int entry, QByteArray jpeg) {
      return file->pictureObject(entry, jpeg);
    };
    options.take = [file](int entry, QByteArray picture) { file->writePage(entry, picture); };
    // A caller that cancels the future stops the drawing; what was written is let go.
    const std::weak_ptr<AsyncRun<QByteArray>> weak(run);
    options.isCancelled = [weak] {
      const auto r = weak.lock();
      return !r || r->isCanceled();
    };
    run->await(renderPdfPages(source, pages, PageImageFormat::jpg, scale, options), [run, file](QList<QByteArray>) {
      if (run->isCanceled()) throw StateError(QStringLiteral("Protecting was cancelled"));
      run->finish(file->finish());
    });
  });
  return run->future();
}

QFuture<QByteArray> buildSearchablePdf(const QList<SearchablePage>& pages) {
  try {
    if (pages.isEmpty()) throw ArgumentError(QStringLiteral("no pages"));
    PdfLayoutDocument doc;
    for (const SearchablePage& page : pages) {
      const double w = page.width;
      const double h = page.height;
      std::vector<ElementPtr> layers{fullPagePicture(doc, page.image)};
      for (const SearchableLine& line : page.lines) {
        if (line.text.trimmed().isEmpty()) continue;
        const QRectF box(line.left * w, line.top * h, boxLength(line.width, w), boxLength(line.height, h));
        layers.push_back(positioned(box, opacity(0, fitted(text(line.text)))));
      }
      doc.addPage(PageFormat{w, h}, stack(std::move(layers)));
    }
    return doc.save();
  } catch (...) {
    return QtFuture::makeExceptionalFuture<QByteArray>(std::current_exception());
  }
}

}  // namespace zarn::pdf
