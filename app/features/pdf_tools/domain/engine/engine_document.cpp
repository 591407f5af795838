// Documents of the engine layer: opening, measuring, drawing, text and saving.
#include "features/pdf_tools/domain/engine/engine_document_impl.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace zarn::engine {

// ---------------------------------------------------------------------------
// Helpers shared with the builder

int normalizedRotation(int degrees) {
  // The same normalisation the engine applies when it draws the page.
  if (degrees < 0) degrees = 360 - ((-degrees) % 360);
  if (degrees >= 360) degrees = degrees % 360;
  degrees = 90 * ((degrees + 45) / 90);
  return degrees >= 360 ? 0 : degrees;
}

QByteArray bufferBytes(fz_context* ctx, fz_buffer* buffer) {
  unsigned char* data = nullptr;
  const size_t size = fz_buffer_storage(ctx, buffer, &data);
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The engine writes a name without a separator after it, so an empty name ("/") runs
// into a following number, boolean, null or reference: "/ 5" comes out as "/5", one
// name, and the dictionary or array that held it no longer reads back (a page whose
// dictionary is lost this way is lost with it). Such an empty name is taken out before
// writing: as a dictionary key its entry goes (no reader can ask for that key), inside
// an array it becomes null so that the other elements keep their places. An empty
// name followed by a delimiter (another name, a string, an array, a dictionary, the
// end) is written correctly and stays.
static bool isEmptyName(fz_context* ctx, pdf_obj* obj) {
  return !pdf_is_indirect(ctx, obj) && pdf_is_name(ctx, obj) && pdf_to_name(ctx, obj)[0] == '\0';
}

static bool runsIntoName(fz_context* ctx, pdf_obj* next) {
  if (pdf_is_indirect(ctx, next)) return true;
  return !(pdf_is_name(ctx, next) || pdf_is_string(ctx, next) || pdf_is_array(ctx, next) || pdf_is_dict(ctx, next));
}

// Runs inside the engine's error handling: engine calls only. Walks the direct objects
// below `top`; references are not followed (every indirect object gets its own turn).
// `pending` is the caller's, so that an engine error leaves nothing to release here.
static void separateEmptyNames(fz_context* ctx, pdf_obj* top, std::vector<pdf_obj*>& pending) {
  pending.clear();
  pending.push_back(top);
  while (!pending.empty()) {
    pdf_obj* obj = pending.back();
    pending.pop_back();
    if (!obj || pdf_is_indirect(ctx, obj)) continue;
    if (pdf_is_dict(ctx, obj)) {
      for (int k = pdf_dict_len(ctx, obj) - 1; k >= 0; --k) {
        pdf_obj* key = pdf_dict_get_key(ctx, obj, k);
        pdf_obj* value = pdf_dict_get_val(ctx, obj, k);
        if (isEmptyName(ctx, key) && runsIntoName(ctx, value)) {
          pdf_dict_del(ctx, obj, key);
          continue;
        }
        if (!pdf_is_indirect(ctx, value) && (pdf_is_dict(ctx, value) || pdf_is_array(ctx, value)))
          pending.push_back(value);
      }
    } else if (pdf_is_array(ctx, obj)) {
      const int n = pdf_array_len(ctx, obj);
      for (int i = 0; i < n; ++i) {
        pdf_obj* item = pdf_array_get(ctx, obj, i);
        if (isEmptyName(ctx, item) && i + 1 < n && runsIntoName(ctx, pdf_array_get(ctx, obj, i + 1)))
          pdf_array_put(ctx, obj, i, PDF_NULL);
        else if (!pdf_is_indirect(ctx, item) && (pdf_is_dict(ctx, item) || pdf_is_array(ctx, item)))
          pending.push_back(item);
      }
    }
  }
}

static void separateEmptyNames(fz_context* ctx, pdf_document* doc) {
  std::vector<pdf_obj*> pending;
  attempt(ctx, [&] { separateEmptyNames(ctx, pdf_trailer(ctx, doc), pending); });
  for (int num = 1; num < pdf_xref_len(ctx, doc); ++num) {
    // An object that cannot be read is not written either.
    pdf_obj* obj = nullptr;
    if (!attempt(ctx, [&] { obj = pdf_load_object(ctx, doc, num); })) continue;
    attempt(ctx, [&] { separateEmptyNames(ctx, obj, pending); });
    pdf_drop_obj(ctx, obj);
  }
}

// The engine writes the document straight into our byte array: no second copy of the file
// is held while it is handed over.
// The array grows through reserve(), which moves a large block in place, rather than
// through append(), which would copy it to a new block each time it grows, holding both.
static void appendToBytes(fz_context* ctx, void* state, const void* data, size_t n) {
  bool grown = true;
  try {
    auto* bytes = static_cast<QByteArray*>(state);
    const qsizetype needed = bytes->size() + qsizetype(n);
    if (needed > bytes->capacity()) bytes->reserve(std::max(needed, bytes->capacity() + bytes->capacity() / 2 + (1 << 20)));
    bytes->append(static_cast<const char*>(data), qsizetype(n));
  } catch (...) {
    grown = false;
  }
  if (!grown) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while writing the document");
}

static int64_t bytesWritten(fz_context*, void* state) { return static_cast<QByteArray*>(state)->size(); }

QByteArray writeDocument(fz_context* ctx, pdf_document* doc, int encrypt, qsizetype sizeHint) {
  separateEmptyNames(ctx, doc);
  QByteArray bytes;
  // Room the file is likely to take; pages not written to are not held.
  if (sizeHint > 0) bytes.reserve(sizeHint + (1 << 16));
  fz_output* out = nullptr;
  pdf_write_options options = pdf_default_write_options;
  // Streams are written as they come: compressed ones stay compressed, and content that
  // a source left uncompressed is not recompressed (that alone would take most of the
  // time of a merge).
  options.do_compress = 0;
  options.do_encrypt = encrypt;
  bool failed = false;
  fz_var(out);
  fz_try(ctx) {
    out = fz_new_output(ctx, 64 * 1024, &bytes, appendToBytes, nullptr, nullptr);
    out->tell = bytesWritten;
    pdf_write_document(ctx, doc, out, &options);
    fz_close_output(ctx, out);
  }
  fz_always(ctx) { fz_drop_output(ctx, out); }
  fz_catch(ctx) { failed = true; }
  if (failed) throw EngineError(QStringLiteral("Could not encode the document: ") + engineErrorMessage(ctx));
  // Room left over goes back (the block shrinks in place).
  if (bytes.capacity() - bytes.size() > (1 << 20)) bytes.squeeze();
  return bytes;
}

// ---------------------------------------------------------------------------
// EngineDocument::Impl

struct RenderHelper {
  fz_context* ctx = nullptr;
  EngineDocument::Impl doc;
  ~RenderHelper() {
    // The document goes before its context.
    if (doc.doc) {
      for (pdf_obj* page : doc.pages) pdf_drop_obj(ctx, page);
      doc.pages.clear();
      if (doc.pageTreeMapped) attempt(ctx, [&] { pdf_drop_page_tree(ctx, doc.doc); });
      doc.pageTreeMapped = false;
      pdf_drop_document(ctx, doc.doc);
      doc.doc = nullptr;
    }
    dropHelperContext(ctx);
  }
};

EngineDocument::Impl::~Impl() {
  renderHelpers.clear();
  for (pdf_obj* page : pages) pdf_drop_obj(ctx, page);
  if (pageTreeMapped) attempt(ctx, [&] { pdf_drop_page_tree(ctx, doc); });
  if (doc) pdf_drop_document(ctx, doc);
}

void EngineDocument::Impl::checkIndex(int index) const {
  if (index < 0 || index >= pageCount)
    throw RangeError(QStringLiteral("Page index %1 outside 0..%2").arg(index).arg(pageCount - 1));
}

// Looks page `index` up and answers whether the lookup took a reference of its own to the
// page object, which it then gives back (see lookupPageObject).
static bool lookUpAndGiveBack(fz_context* ctx, pdf_document* doc, int index, pdf_obj*& found) {
  found = pdf_lookup_page_obj(ctx, doc, index);
  if (!doc->fwd_page_map || !found) return false;
  const int refs = pdf_obj_refs(ctx, found);
  // The same lookup again: a lookup that takes a reference raises the count.
  if (pdf_lookup_page_obj(ctx, doc, index) != found || pdf_obj_refs(ctx, found) <= refs) return false;
  pdf_drop_obj(ctx, found);
  pdf_drop_obj(ctx, found);
  return true;
}

pdf_obj* lookupPageObject(fz_context* ctx, pdf_document* doc, int index) {
  pdf_obj* found = nullptr;
  lookUpAndGiveBack(ctx, doc, index, found);
  return found;
}

pdf_page* loadPage(fz_context* ctx, pdf_document* doc, int index) {
  pdf_obj* found = nullptr;
  const bool lookupsKeep = lookUpAndGiveBack(ctx, doc, index, found);
  const int before = lookupsKeep ? pdf_obj_refs(ctx, found) : 0;
  const int repairs = doc->repair_attempted;
  pdf_page* page = nullptr;
  fz_var(page);
  fz_try(ctx) { page = pdf_load_page(ctx, doc, index); }
  fz_catch(ctx) {
    // A load that fails half-way (a broken annotation list) has looked the page up too.
    // Unless a repair replaced the objects meanwhile, that reference is given back.
    if (lookupsKeep && doc->repair_attempted == repairs && pdf_obj_refs(ctx, found) > before) pdf_drop_obj(ctx, found);
    fz_rethrow(ctx);
  }
  // The load looked the page up the same way; its page holds a reference of its own.
  if (lookupsKeep && page && page->obj == found && pdf_obj_refs(ctx, found) > 2) pdf_drop_obj(ctx, found);
  return page;
}

// A loaded page, dropped when it goes out of scope.
class LoadedPage {
public:
  LoadedPage(fz_context* ctx, pdf_document* doc, int index) : ctx_(ctx) {
    pdf_page* page = nullptr;
    guarded(ctx, [&] { page = loadPage(ctx, doc, index); });
    page_ = page;
  }
  ~LoadedPage() { fz_drop_page(ctx_, reinterpret_cast<fz_page*>(page_)); }
  LoadedPage(const LoadedPage&) = delete;
  LoadedPage& operator=(const LoadedPage&) = delete;
  fz_page* fz() const { return reinterpret_cast<fz_page*>(page_); }
  pdf_page* pdf() const { return page_; }

private:
  fz_context* ctx_;
  pdf_page* page_ = nullptr;
};

// ---------------------------------------------------------------------------
// Opening

EngineDocument::EngineDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EngineDocument::EngineDocument(EngineDocument&&) noexcept = default;
EngineDocument& EngineDocument::operator=(EngineDocument&& other) noexcept {
  if (this != &other) {
    EngineDocument dropped(std::move(*this));
    impl_ = std::move(other.impl_);
  }
  return *this;
}

EngineDocument::~EngineDocument() {
  if (!impl_) return;
  // The engine's document may only be dropped on the worker.
  if (!engineWorker().isWorkerThread()) {
    Impl* impl = impl_.release();
    engineWorker().post([impl] { delete impl; });
  }
}

// The pages that can be reached from the catalogue's page tree, in document order: depth
// first with an explicit stack, kids pushed in reverse. A node or page met again (a loop,
// or a page listed twice) and kids that are not indirect dictionaries are left out.
//
// Reading an object can make the engine repair the object table half-way through the
// walk, which replaces the objects read so far; every reference held is therefore kept
// (the caller drops the pages returned), and `repaired` tells that it happened.
static std::vector<pdf_obj*> reachablePages(fz_context* ctx, pdf_document* doc, bool& repaired) {
  std::vector<pdf_obj*> pending;  // page tree nodes still to visit (kept)
  std::vector<pdf_obj*> pages;    // references of the pages found, in order (kept)
  std::unordered_set<int> seen;
  const int repairsBefore = doc->repair_attempted;
  const bool walked = attempt(ctx, [&] {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* top = pdf_dict_get(ctx, root, PDF_NAME(Pages));
    if (!pdf_is_dict(ctx, top)) return;
    pending.push_back(pdf_keep_obj(ctx, top));
    int budget = 1 << 20;
    while (!pending.empty() && budget-- > 0) {
      pdf_obj* node = pending.back();
      pending.pop_back();
      if (pdf_is_indirect(ctx, node) && !seen.insert(pdf_to_num(ctx, node)).second) {
        pdf_drop_obj(ctx, node);
        continue;
      }
      // A page says it is one, or (in files that leave /Type out) has no kids. A kid
      // without kids whose /Type is damaged ("/Pahe") is still a page when it has what
      // makes one (contents, a media box or a parent) and no /Subtype, as the engine itself
      // draws it; an object of another kind (a font, an annotation where a page should be)
      // is left out.
      auto isPage = [&](pdf_obj* obj) {
        pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
        if (pdf_name_eq(ctx, type, PDF_NAME(Page))) return true;
        if (pdf_is_array(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Kids)))) return false;
        if (!type) return true;
        if (pdf_name_eq(ctx, type, PDF_NAME(Pages)) || pdf_dict_get(ctx, obj, PDF_NAME(Subtype))) return false;
        return pdf_dict_get(ctx, obj, PDF_NAME(Contents)) || pdf_dict_get(ctx, obj, PDF_NAME(MediaBox)) ||
               pdf_dict_get(ctx, obj, PDF_NAME(Parent));
      };
      if (node != top && isPage(node)) {
        pages.push_back(node);  // the reference moves to the list
        continue;
      }
      // Kept until its kids are pushed: reading a kid may replace the node's own object.
      pdf_obj* kids = pdf_keep_obj(ctx, pdf_dict_get(ctx, node, PDF_NAME(Kids)));
      pdf_drop_obj(ctx, node);
      fz_try(ctx) {
        for (int i = pdf_array_len(ctx, kids) - 1; i >= 0; --i) {
          pdf_obj* kid = pdf_array_get(ctx, kids, i);
          if (!pdf_is_indirect(ctx, kid) || !pdf_is_dict(ctx, kid) || seen.count(pdf_to_num(ctx, kid))) continue;
          if (!isPage(kid) && !pdf_is_array(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Kids)))) continue;
          pending.push_back(pdf_keep_obj(ctx, kid));
        }
      }
      fz_always(ctx) { pdf_drop_obj(ctx, kids); }
      fz_catch(ctx) { fz_rethrow(ctx); }
    }
  });
  for (pdf_obj* node : pending) pdf_drop_obj(ctx, node);
  repaired = doc->repair_attempted != repairsBefore;
  if (!walked) {
    for (pdf_obj* page : pages) pdf_drop_obj(ctx, page);
    throw EngineFormatError(QStringLiteral("The page tree cannot be read: ") + engineErrorMessage(ctx));
  }
  return pages;
}

// Replaces a damaged page tree (loops, kids that are not pages, a /Count that lies) by
// a flat one holding the pages that can be reached, each keeping what it inherited.
// The engine's own page lookup can loop for ever, or crawl, on such trees; the flat tree
// is the document as it is drawn and saved from then on (the source bytes are not touched).
static void rebuildPageTree(fz_context* ctx, pdf_document* doc, const std::vector<pdf_obj*>& pages) {
  guarded(ctx, [&] {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    if (!pdf_is_dict(ctx, root)) return;
    for (pdf_obj* page : pages) pdf_flatten_inheritable_page_items(ctx, page);
    pdf_obj* flat = pdf_add_new_dict(ctx, doc, 3);
    pdf_dict_put(ctx, flat, PDF_NAME(Type), PDF_NAME(Pages));
    pdf_dict_put_int(ctx, flat, PDF_NAME(Count), int(pages.size()));
    pdf_obj* list = pdf_dict_put_array(ctx, flat, PDF_NAME(Kids), int(pages.size()));
    for (pdf_obj* page : pages) {
      pdf_array_push(ctx, list, page);
      pdf_dict_put(ctx, page, PDF_NAME(Parent), flat);
    }
    pdf_dict_put_drop(ctx, root, PDF_NAME(Pages), flat);
  });
}

// Opens a PDF with the given context; the password callback is asked while the engine
// needs a password. `impl` receives the document.
static void openInto(EngineDocument::Impl& impl, const QByteArray& bytes, const PasswordCallback& askPassword) {
  fz_context* ctx = impl.ctx;
  impl.bytes = bytes;
  if (bytes.isEmpty()) throw EngineFormatError(QStringLiteral("The document is empty"));

  pdf_document* doc = nullptr;
  fz_stream* stream = nullptr;
  bool failed = false;
  fz_var(doc);
  fz_var(stream);
  fz_try(ctx) {
    stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(impl.bytes.constData()),
                            size_t(impl.bytes.size()));
    doc = pdf_open_document_with_stream(ctx, stream);
  }
  fz_always(ctx) { fz_drop_stream(ctx, stream); }
  fz_catch(ctx) { failed = true; }
  if (failed) throw EngineFormatError(QStringLiteral("Not a readable PDF: ") + engineErrorMessage(ctx));
  impl.doc = doc;

  int needsPassword = 0;
  guarded<EngineFormatError>(ctx, [&] { needsPassword = pdf_needs_password(ctx, doc); });
  impl.neededPassword = needsPassword != 0;
  if (needsPassword) {
    for (;;) {
      std::optional<QString> password;
      if (askPassword) password = askPassword();
      if (!password) throw EnginePasswordError(QStringLiteral("The document needs a password"));
      const QByteArray utf8 = password->toUtf8();
      int ok = 0;
      guarded<EngineFormatError>(ctx, [&] { ok = pdf_authenticate_password(ctx, doc, utf8.constData()); });
      if (ok) break;
    }
  }

  // A page tree whose /Count disagrees with the pages that can really be reached (a
  // count that lies, kids written inline) is replaced by a flat one; the engine's lookup
  // would crawl through it for every page, and its page-tree map would be sized by the
  // forged count. Otherwise the map doubles as a check of the tree: it fails on loops and
  // kids that are not pages, where the engine's own lookup could loop for ever, and such a
  // tree is made flat too. The map is then kept for the document's life (dropped with
  // it), and the pages found are the document's page index.
  int count = 0;
  guarded<EngineFormatError>(ctx, [&] { count = pdf_count_pages(ctx, doc); });
  bool repaired = false;
  std::vector<pdf_obj*> reachable = reachablePages(ctx, doc, repaired);
  if (repaired) {
    // The walk made the engine repair the object table: walk the repaired one again, and
    // take the page count it gives.
    for (pdf_obj* page : reachable) pdf_drop_obj(ctx, page);
    reachable = reachablePages(ctx, doc, repaired);
    guarded<EngineFormatError>(ctx, [&] { count = pdf_count_pages(ctx, doc); });
  }
  impl.pages = std::move(reachable);  // owned (and dropped) by the document from here
  const std::vector<pdf_obj*>& found = impl.pages;
  bool mapped = int(found.size()) == count && attempt(ctx, [&] { pdf_load_page_tree(ctx, doc); });
  if (!mapped) {
    rebuildPageTree(ctx, doc, found);
    mapped = attempt(ctx, [&] { pdf_load_page_tree(ctx, doc); });
  }
  impl.pageTreeMapped = mapped;
  guarded<EngineFormatError>(ctx, [&] { count = pdf_count_pages(ctx, doc); });
  if (count != int(impl.pages.size()))
    throw EngineFormatError(QStringLiteral("The page tree cannot be read"));
  impl.pageCount = count;
}

EngineDocument EngineDocument::openBytes(const QByteArray& bytes, const PasswordCallback& askPassword) {
  auto impl = std::make_unique<Impl>();
  impl->ctx = engineContext();
  openInto(*impl, bytes, askPassword);
  return EngineDocument(std::move(impl));
}

EngineDocument EngineDocument::openBytes(const QByteArray& bytes, const QString& password) {
  bool asked = false;
  return openBytes(bytes, [&]() -> std::optional<QString> {
    if (asked) return std::nullopt;
    asked = true;
    return password;
  });
}

EngineDocument EngineDocument::openFile(const QString& path, const PasswordCallback& askPassword) {
  engineContext();  // only on the worker, like every other call
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EngineFormatError(QStringLiteral("Cannot read ") + path);
  const QByteArray bytes = file.readAll();
  return openBytes(bytes, askPassword);
}

// ---------------------------------------------------------------------------
// Pages

int EngineDocument::pageCount() const { return impl_->pageCount; }

EnginePage EngineDocument::page(int index) const {
  impl_->checkIndex(index);
  fz_context* ctx = impl_->ctx;
  fz_rect box{};
  int rotate = 0;
  // The page object alone gives the box and rotation; loading the page would also
  // parse its annotations.
  pdf_obj* pageObj = impl_->pageObject(index);
  guarded(ctx, [&] {
    fz_rect mediabox;
    fz_matrix ctm;
    pdf_page_obj_transform(ctx, pageObj, &mediabox, &ctm);
    box = fz_transform_rect(mediabox, ctm);
    rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(Rotate)));
  });
  return EnginePage{double(box.x1 - box.x0), double(box.y1 - box.y0), normalizedRotation(rotate)};
}

QList<EnginePage> EngineDocument::pages() const {
  QList<EnginePage> list;
  list.reserve(impl_->pageCount);
  for (int i = 0; i < impl_->pageCount; ++i) list.append(page(i));
  return list;
}

// Draws one page of `doc` with `ctx` (see EngineDocument::render). The opaque layout is
// what the engine draws fastest: three bytes a pixel, nothing blended against an alpha
// channel, the white fill a plain memset.
static QImage drawPage(fz_context* ctx, pdf_document* doc, const std::shared_ptr<RunStop>& stop, int index,
                       int width, int height, EngineDocument::PixelLayout layout) {
  if (width < 1 || height < 1) return {};
  const bool opaque = layout == EngineDocument::PixelLayout::rgb;
  QImage image(width, height, opaque ? QImage::Format_RGB888 : QImage::Format_ARGB32);
  if (image.isNull()) return {};
  PageRun run(stop);
  if (run.aborted()) return {};
  LoadedPage page(ctx, doc, index);

  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  bool failed = false;
  unsigned char* samples = image.bits();
  const int stride = int(image.bytesPerLine());
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    const fz_rect bounds = fz_bound_page(ctx, page.fz());
    const float pageW = bounds.x1 - bounds.x0;
    const float pageH = bounds.y1 - bounds.y0;
    // Stretch the displayed page to exactly width × height pixels.
    fz_matrix ctm = fz_translate(-bounds.x0, -bounds.y0);
    ctm = fz_concat(ctm, fz_scale(pageW > 0 ? width / pageW : 1, pageH > 0 ? height / pageH : 1));
    // RGB without alpha is QImage::Format_RGB888; BGR with alpha, on little-endian
    // machines, the layout of QImage::Format_ARGB32.
    pixmap = opaque ? fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, nullptr, 0, stride, samples)
                    : fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), width, height, nullptr, 1, stride, samples);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    boundTilingPatterns(device, fz_pixmap_bbox(ctx, pixmap));
    fz_run_page(ctx, page.fz(), device, ctm, run.cookie());
    fz_close_device(ctx, device);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
  }
  fz_catch(ctx) { failed = true; }
  // A run that was stopped drew only part of the page: no picture rather than a wrong one.
  if (failed || run.aborted()) return {};
  return image;
}

QImage EngineDocument::render(int index, int width, int height) const {
  return render(index, width, height, PixelLayout::bgra);
}

QImage EngineDocument::render(int index, int width, int height, PixelLayout layout) const {
  impl_->checkIndex(index);
  return drawPage(impl_->ctx, impl_->doc, impl_->stop, index, width, height, layout);
}

QList<QImage> EngineDocument::renderPages(const QList<PageSize>& pages) const {
  std::vector<QImage> results(static_cast<size_t>(pages.size()));
  renderPagesEach(pages, PixelLayout::bgra, [&](int position, QImage image) {
    results[size_t(position)] = std::move(image);
  });
  return QList<QImage>(std::make_move_iterator(results.begin()), std::make_move_iterator(results.end()));
}

void EngineDocument::renderPagesEach(const QList<PageSize>& pages, PixelLayout layout, const PageSink& take,
                                     int maxThreads) const {
  for (const PageSize& p : pages) impl_->checkIndex(p.index);
  const int n = int(pages.size());
  if (n == 0) return;
  const int threads = std::min(maxThreads > 0 ? maxThreads : QThread::idealThreadCount(), n);
  // Every core draws, each thread in a helper context whose store is modest, the calling
  // one too: a job's pages are drawn once, and the worker's large store would keep every
  // page's decoded pictures (hundreds of megabytes of photographs, each page's in fresh
  // memory) while pushing out what the viewer cached there. A single page, and a document
  // that needed a password, are drawn here alone in the worker's context.
  const int wanted = impl_->neededPassword || n < 2 ? 0 : threads;
  while (int(impl_->renderHelpers.size()) < wanted) {
    auto helper = std::make_unique<RenderHelper>();
    // A modest store each: a helper per core, each caching its own fonts and pictures.
    helper->ctx = newHelperContext(16 << 20);
    if (!helper->ctx) break;
    helper->doc.ctx = helper->ctx;
    helper->doc.stop = impl_->stop;  // interrupting the document stops its helpers too
    try {
      openInto(helper->doc, impl_->bytes, {});
    } catch (...) {
      break;  // drawn with fewer helpers
    }
    impl_->renderHelpers.push_back(std::move(helper));
  }
  // The contexts that draw, one a thread, the first on this thread. With fewer helpers
  // than threads (no memory for more) the worker's context draws beside them.
  struct Share {
    fz_context* ctx;
    pdf_document* doc;
  };
  std::vector<Share> shares;
  const int helpers = std::max(0, std::min(wanted, int(impl_->renderHelpers.size())));
  if (helpers < threads) shares.push_back({impl_->ctx, impl_->doc});
  for (int h = 0; h < helpers && int(shares.size()) < threads; ++h)
    shares.push_back({impl_->renderHelpers[size_t(h)]->ctx, impl_->renderHelpers[size_t(h)]->doc.doc});
  // Each thread takes the next page not yet taken.
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::exception_ptr> errors(shares.size());
  auto drawShare = [&](size_t share) {
    try {
      while (!failed.load(std::memory_order_relaxed)) {
        const int i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= n) break;
        const PageSize& p = pages[i];
        take(i, drawPage(shares[share].ctx, shares[share].doc, impl_->stop, p.index, p.width, p.height, layout));
      }
    } catch (...) {
      errors[share] = std::current_exception();
      failed.store(true);
    }
  };
  std::vector<std::thread> workers;
  for (size_t share = 1; share < shares.size(); ++share) workers.emplace_back([&, share] { drawShare(share); });
  drawShare(0);
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

// The engine gives the letters of a ligature glyph ("fi", "ffl") one character each, the
// first with the glyph's box and the others with an empty one. Every letter is part of
// the text, so the letters of one ligature split its box between them, left to right in
// equal parts, from `from` (the line's first unit) on. Spaces and the second unit of a
// character outside the BMP (which shares its box already) are left as they are.
static void shareLigatureBoxes(EnginePageText& text, qsizetype from) {
  qsizetype i = from;
  const qsizetype end = text.boxes.size();
  while (i < end) {
    if (text.boxes[i].isEmpty()) {
      ++i;
      continue;
    }
    qsizetype last = i;  // the last unit of the glyph (its surrogate partner included)
    if (text.text[i].isHighSurrogate() && last + 1 < end) ++last;
    qsizetype next = last + 1;
    while (next < end && text.boxes[next].isEmpty() && !text.text[next].isSpace()) ++next;
    const qsizetype letters = next - i - (last - i);  // glyph counts once
    if (letters > 1) {
      const CharBox whole = text.boxes[i];
      const double step = (whole.right - whole.left) / double(letters);
      qsizetype part = 0;
      for (qsizetype k = i; k < next; ++k) {
        if (k > i && text.text[k].isLowSurrogate() && text.text[k - 1].isHighSurrogate()) {
          text.boxes[k] = text.boxes[k - 1];
          continue;
        }
        text.boxes[k] = CharBox{whole.left + step * double(part), whole.top, whole.left + step * double(part + 1),
                                whole.bottom};
        ++part;
      }
    }
    i = next;
  }
}

static EnginePageText pageText(fz_context* ctx, pdf_document* doc, int index, const std::shared_ptr<RunStop>& stop,
                               bool withBoxes = true) {
  PageRun run(stop);
  if (run.aborted()) throw EngineError(QStringLiteral("Reading the page's text was stopped"));
  LoadedPage page(ctx, doc, index);

  // Only the page's own content: the text of annotations and form fields is not part
  // of the page's text.
  fz_stext_page* stext = nullptr;
  fz_device* device = nullptr;
  fz_rect bounds{};
  bool failed = false;
  fz_var(stext);
  fz_var(device);
  fz_try(ctx) {
    fz_stext_options options{};
    bounds = fz_bound_page(ctx, page.fz());
    stext = fz_new_stext_page(ctx, bounds);
    device = fz_new_stext_device(ctx, stext, &options);
    fz_run_page_contents(ctx, page.fz(), device, fz_identity, run.cookie());
    fz_close_device(ctx, device);
  }
  fz_always(ctx) { fz_drop_device(ctx, device); }
  fz_catch(ctx) { failed = true; }
  if (failed) {
    fz_drop_stext_page(ctx, stext);
    throw EngineError(QStringLiteral("Could not read the page's text: ") + engineErrorMessage(ctx));
  }
  if (run.aborted()) {
    fz_drop_stext_page(ctx, stext);
    throw EngineError(run.timedOut() ? QStringLiteral("Reading the page's text took too long")
                                     : QStringLiteral("Reading the page's text was stopped"));
  }

  // The text page is laid out in the displayed page's space: points, origin at the top
  // left, y downwards, the page's rotation already applied. Each character comes with
  // a quad (four corners, which may be slanted for rotated text); our box is the
  // quad's bounding rectangle, moved so that the page's top-left corner is (0, 0).
  EnginePageText result;
  bool firstLine = true;
  for (fz_stext_block* block = stext->first_block; block; block = block->next) {
    if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
    for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
      if (!line->first_char) continue;
      if (!firstLine) {
        result.text.append(QChar(u'\n'));
        if (withBoxes) result.boxes.append(CharBox{});
      }
      firstLine = false;
      const qsizetype lineStart = result.boxes.size();
      for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
        const fz_rect r = fz_rect_from_quad(ch->quad);
        const CharBox box{r.x0 - bounds.x0, r.y0 - bounds.y0, r.x1 - bounds.x0, r.y1 - bounds.y0};
        char32_t code = char32_t(ch->c);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        if (QChar::requiresSurrogates(code)) {
          result.text.append(QChar(QChar::highSurrogate(code)));
          result.text.append(QChar(QChar::lowSurrogate(code)));
          if (withBoxes) {
            result.boxes.append(box);
            result.boxes.append(box);
          }
        } else {
          result.text.append(QChar(char16_t(code)));
          if (withBoxes) result.boxes.append(box);
        }
      }
      if (withBoxes) shareLigatureBoxes(result, lineStart);
    }
  }
  fz_drop_stext_page(ctx, stext);
  return result;
}

EnginePageText EngineDocument::text(int index) const {
  impl_->checkIndex(index);
  return pageText(impl_->ctx, impl_->doc, index, impl_->stop);
}

void EngineDocument::interrupt() const { impl_->stop->stop(); }
bool EngineDocument::isInterrupted() const { return impl_->stop->isStopped(); }

QList<EnginePageText> EngineDocument::texts(const QList<int>& indices, CharBoxes boxes) const {
  std::vector<EnginePageText> results(static_cast<size_t>(indices.size()));
  textsEach(indices, boxes, [&](int position, EnginePageText text) { results[size_t(position)] = std::move(text); });
  return QList<EnginePageText>(std::make_move_iterator(results.begin()), std::make_move_iterator(results.end()));
}

// Threads that read the text of one call's pages, the caller's own included.
static constexpr int kTextThreads = 2;

void EngineDocument::textsEach(const QList<int>& indices, CharBoxes boxes, const TextSink& take) const {
  const bool withBoxes = boxes == CharBoxes::keep;
  for (int index : indices) impl_->checkIndex(index);
  const int n = int(indices.size());
  // A second thread pays off from a few dozen pages and reads faster than the peer tools.
  // Each more thread costs an engine document of its own (its object table and every page
  // object, about a kilobyte a page, and a page's text being read) for a smaller gain, so
  // text is read on two threads at most. A document that needed a password is read here
  // alone (the helper would have to know the password).
  const int helpers = impl_->neededPassword ? 0 : std::min({QThread::idealThreadCount() - 1, kTextThreads - 1, n / 24});
  if (helpers <= 0) {
    for (int i = 0; i < n; ++i) take(i, pageText(impl_->ctx, impl_->doc, indices[i], impl_->stop, withBoxes));
    return;
  }
  const int shares = helpers + 1;
  // Each thread takes the next page not yet taken, so the pages come in nearly in order;
  // a page is taken only while it is fewer than `window` pages past the first one whose
  // text has not been handed over yet, so that a slow page never leaves an unbounded run
  // of later pages waiting with a caller that joins them in order.
  const int window = 4 * shares;
  std::mutex lock;
  std::condition_variable turn;
  int next = 0;
  int firstUnfinished = 0;
  std::vector<char> finished(static_cast<size_t>(n), 0);
  bool failed = false;
  std::vector<std::exception_ptr> errors(static_cast<size_t>(shares));
  auto fail = [&](int share) {
    {
      std::lock_guard guard(lock);
      errors[size_t(share)] = std::current_exception();
      failed = true;
    }
    turn.notify_all();
  };
  auto readShare = [&](fz_context* ctx, pdf_document* doc) {
    for (;;) {
      int i = 0;
      {
        std::unique_lock guard(lock);
        turn.wait(guard, [&] { return failed || next >= n || next < firstUnfinished + window; });
        if (failed || next >= n) return;
        i = next++;
      }
      take(i, pageText(ctx, doc, indices[i], impl_->stop, withBoxes));
      {
        std::lock_guard guard(lock);
        finished[size_t(i)] = 1;
        while (firstUnfinished < n && finished[size_t(firstUnfinished)]) ++firstUnfinished;
      }
      turn.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (int share = 1; share < shares; ++share) {
    threads.emplace_back([&, share] {
      try {
        // Each helper reads the same bytes through a document and context of its own.
        // Reading text reuses little between pages: a small store keeps each helper lean.
        fz_context* ctx = newHelperContext(2 << 20);
        if (!ctx) throw EngineError(QStringLiteral("No engine context for a helper thread"));
        struct DropContext {
          fz_context* ctx;
          ~DropContext() { dropHelperContext(ctx); }
        } dropContext{ctx};
        {
          Impl own;
          own.ctx = ctx;
          openInto(own, impl_->bytes, {});
          readShare(own.ctx, own.doc);
        }  // the document is dropped before its context
      } catch (...) {
        fail(share);
      }
    });
  }
  try {
    readShare(impl_->ctx, impl_->doc);
  } catch (...) {
    fail(0);
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

// ---------------------------------------------------------------------------
// Outline

bool operator==(const OutlineEntry& a, const OutlineEntry& b) {
  if (a.title != b.title || a.page != b.page || a.children.size() != b.children.size()) return false;
  for (qsizetype i = 0; i < a.children.size(); ++i)
    if (!(a.children[i] == b.children[i])) return false;
  return true;
}

namespace {

// Walks the outline with the engine's iterator rather than loading it as a tree: the
// tree loader leaks what it has built when a damaged outline makes it fail half-way.
struct OutlineWalk {
  fz_context* ctx;
  fz_document* doc;
  fz_outline_iterator* it;
  int budget = 100000;  // entries at most, against outlines that loop

  int pageOf(const char* uri) {
    if (!uri || !uri[0]) return 0;
    int number = -1;
    if (!attempt(ctx, [&] { number = resolveLinkPage(uri); })) return 0;
    return number >= 0 ? number + 1 : 0;
  }

  // The 0-based page a link leads to, -1 for none. Resolving a link looks its page up the
  // way lookupPageObject() describes: the reference the lookup keeps is given back when
  // resolving again shows that one is taken.
  int resolveLinkPage(const char* uri) {
    float x = 0, y = 0;
    const fz_location location = fz_resolve_link(ctx, doc, uri, &x, &y);
    const int number = location.page >= 0 ? fz_page_number_from_location(ctx, doc, location) : -1;
    auto* pdf = reinterpret_cast<pdf_document*>(doc);
    if (number < 0 || !pdf->fwd_page_map || number >= pdf->map_page_count) return number;
    pdf_obj* page = pdf_load_object(ctx, pdf, pdf->fwd_page_map[number]);  // a reference of ours
    const int refs = pdf_obj_refs(ctx, page);
    fz_resolve_link(ctx, doc, uri, &x, &y);
    const int taken = pdf_obj_refs(ctx, page) - refs;  // by one resolving
    if (taken > 0 && refs > 2 * taken) {
      for (int i = 0; i < 2 * taken; ++i) pdf_drop_obj(ctx, page);
    }
    pdf_drop_obj(ctx, page);
    return number;
  }

  QList<OutlineEntry> level(int depth) {
    QList<OutlineEntry> list;
    while (budget-- > 0) {
      fz_outline_item* item = nullptr;
      if (!attempt(ctx, [&] { item = fz_outline_iterator_item(ctx, it); }) || !item) break;
      OutlineEntry entry;
      entry.title = QString::fromUtf8(item->title ? item->title : "");
      const QByteArray uri(item->uri ? item->uri : "");
      entry.page = pageOf(uri.constData());
      int down = -1;
      if (depth < 64 && attempt(ctx, [&] { down = fz_outline_iterator_down(ctx, it); }) && down >= 0) {
        if (down == 0) entry.children = level(depth + 1);
        int up = -1;
        if (!attempt(ctx, [&] { up = fz_outline_iterator_up(ctx, it); }) || up < 0) {
          list.append(std::move(entry));
          budget = 0;  // lost our place: stop here
          break;
        }
      }
      list.append(std::move(entry));
      int next = -1;
      if (!attempt(ctx, [&] { next = fz_outline_iterator_next(ctx, it); }) || next != 0) break;
    }
    return list;
  }
};

}  // namespace

QList<OutlineEntry> EngineDocument::outline() const {
  fz_context* ctx = impl_->ctx;
  fz_document* doc = reinterpret_cast<fz_document*>(impl_->doc);
  fz_outline_iterator* it = nullptr;
  if (!attempt(ctx, [&] { it = fz_new_outline_iterator(ctx, doc); }) || !it) return {};  // no outline
  QList<OutlineEntry> list;
  try {
    OutlineWalk walk{ctx, doc, it};
    list = walk.level(0);
  } catch (...) {
    fz_drop_outline_iterator(ctx, it);
    throw;
  }
  fz_drop_outline_iterator(ctx, it);
  return list;
}

// ---------------------------------------------------------------------------
// Security and saving

bool EngineDocument::isEncrypted() const {
  fz_context* ctx = impl_->ctx;
  pdf_document* doc = impl_->doc;
  bool encrypted = false;
  guarded(ctx, [&] { encrypted = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt)) != nullptr; });
  return encrypted;
}

QByteArray EngineDocument::save(SaveSecurity security) const {
  return writeDocument(impl_->ctx, impl_->doc, security == SaveSecurity::keep ? PDF_ENCRYPT_KEEP : PDF_ENCRYPT_NONE,
                       impl_->bytes.size());
}

}  // namespace zarn::engine
