// New documents built from pages of open documents, blank pages and JPEG pictures.
//
// A page is copied with an object copier (one per source document, so resources shared
// by several pages are copied once). The copier works like the engine's graft map, but a
// stream whose bytes lie as they are in the source file is not read into memory: the copy
// points at those bytes, which the source keeps until the new document is written. A
// merge then holds no second copy of its sources' contents. The engine copies the page's
// contents, resources, boxes and rotation but not its annotations; those are copied
// here, without the keys that point back into the source's page tree (/P, /Parent,
// /Popup, /IRT), so that a copied page never drags the whole source along. Form
// widgets take their field's inherited keys and full name and are listed in the new
// document's form; links to pages are pointed at the copies of those pages, and links
// to pages that are not in the new document are left out.
#include "features/pdf_tools/domain/engine/engine_document_impl.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zarn::engine {

namespace {

bool isJpeg(const QByteArray& bytes) {
  return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

// The raw bytes of stream `num` of `doc` as they lie in the source file `bytes`, shared
// rather than copied; null when they cannot be taken from there (an encrypted document,
// a stream changed in memory, a /Length that does not end at "endstream"). Runs inside
// the engine's error handling.
fz_buffer* sharedRawStream(fz_context* ctx, pdf_document* doc, const QByteArray& bytes, int num, pdf_obj* dict) {
  if (doc->crypt) return nullptr;
  pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
  if (!entry || entry->type != 'n' || entry->stm_buf || entry->stm_ofs <= 0) return nullptr;
  pdf_obj* lengthObj = pdf_dict_get(ctx, dict, PDF_NAME(Length));
  if (!pdf_is_int(ctx, pdf_resolve_indirect(ctx, lengthObj))) return nullptr;
  const int64_t length = pdf_to_int64(ctx, pdf_resolve_indirect(ctx, lengthObj));
  const int64_t start = entry->stm_ofs;
  if (length < 0 || start > bytes.size() || length > bytes.size() - start) return nullptr;
  // What follows the data must be the end of the stream: an end of line or not, then
  // "endstream".
  int64_t end = start + length;
  const char* data = bytes.constData();
  for (int eol = 0; eol < 2 && end < bytes.size() && (data[end] == '\r' || data[end] == '\n'); ++eol) ++end;
  static const char kEnd[] = "endstream";
  if (bytes.size() - end < int64_t(sizeof kEnd - 1) || std::memcmp(data + end, kEnd, sizeof kEnd - 1) != 0)
    return nullptr;
  return fz_new_buffer_from_shared_data(ctx, reinterpret_cast<const unsigned char*>(data + start), size_t(length));
}

}  // namespace

// Copies objects of one source document into the new one, each indirect object once
// (later references to it point at the same copy). No recursion: a copied container is
// put in place empty, and its contents are filled in from a queue, so that a deep or
// long chain of objects costs no stack, and an engine error leaves nothing unowned.
// Copying runs inside the engine's error handling (engine calls only).
class ObjectCopier {
public:
  ObjectCopier(fz_context* ctx, pdf_document* out, pdf_document* source, QByteArray bytes)
      : ctx_(ctx), out_(out), source_(source), bytes_(std::move(bytes)) {}
  ~ObjectCopier() { clearPending(); }
  ObjectCopier(const ObjectCopier&) = delete;
  ObjectCopier& operator=(const ObjectCopier&) = delete;

  pdf_document* source() const { return source_; }
  qsizetype fileSize() const { return bytes_.size(); }

  // A new reference to the copy of `value` (a value of the source, or of the new
  // document, which is kept as it is).
  pdf_obj* copy(pdf_obj* value) {
    clearPending();  // what an earlier failure left
    if (pdf_is_indirect(ctx_, value)) {
      pdf_obj* ref = copyRef(value);
      drain();
      return ref;
    }
    if (!pdf_is_dict(ctx_, value) && !pdf_is_array(ctx_, value)) return pdf_keep_obj(ctx_, value);
    if (pdf_get_bound_document(ctx_, value) == out_) return pdf_keep_obj(ctx_, value);
    pdf_obj* shell = pdf_is_dict(ctx_, value) ? pdf_new_dict(ctx_, out_, pdf_dict_len(ctx_, value))
                                              : pdf_new_array(ctx_, out_, pdf_array_len(ctx_, value));
    held_ = shell;
    enqueue(value, shell);
    drain();
    held_ = nullptr;
    return shell;
  }

private:
  struct Fill {
    pdf_obj* from;  // kept: the source container
    pdf_obj* into;  // the empty copy, owned by the new document or its container
  };

  void clearPending() {
    for (const Fill& fill : pending_) pdf_drop_obj(ctx_, fill.from);
    pending_.clear();
    pdf_drop_obj(ctx_, held_);
    held_ = nullptr;
  }

  void enqueue(pdf_obj* from, pdf_obj* into) {
    pending_.push_back(Fill{pdf_keep_obj(ctx_, from), into});
  }

  // A reference in the new document to the copy of the indirect object `ref`.
  pdf_obj* copyRef(pdf_obj* ref) {
    pdf_document* owner = pdf_get_bound_document(ctx_, ref);
    if (owner == out_) return pdf_keep_obj(ctx_, ref);
    if (owner != source_) fz_throw(ctx_, FZ_ERROR_GENERIC, "an object of another document");
    const int num = pdf_to_num(ctx_, ref);
    if (num <= 0) return PDF_NULL;
    if (size_t(num) >= copies_.size()) copies_.resize(size_t(num) + 1, 0);
    if (copies_[size_t(num)]) return pdf_new_indirect(ctx_, out_, copies_[size_t(num)], 0);
    const int copyNum = pdf_create_object(ctx_, out_);
    copies_[size_t(num)] = copyNum;
    pdf_obj* target = pdf_resolve_indirect(ctx_, ref);
    if (pdf_is_dict(ctx_, target) || pdf_is_array(ctx_, target)) {
      pdf_obj* shell = pdf_is_dict(ctx_, target) ? pdf_new_dict(ctx_, out_, pdf_dict_len(ctx_, target))
                                                 : pdf_new_array(ctx_, out_, pdf_array_len(ctx_, target));
      // The new document's table owns the copy from here; it stays where it is while it is
      // filled in.
      pdf_update_object(ctx_, out_, copyNum, shell);
      pdf_drop_obj(ctx_, shell);
      enqueue(target, shell);
    } else {
      pdf_update_object(ctx_, out_, copyNum, target ? target : PDF_NULL);
    }
    pdf_obj* copied = pdf_new_indirect(ctx_, out_, copyNum, 0);
    if (pdf_obj_num_is_stream(ctx_, source_, num)) {
      fz_buffer* data = nullptr;
      fz_var(data);
      fz_try(ctx_) {
        data = sharedRawStream(ctx_, source_, bytes_, num, target);
        if (!data) data = pdf_load_raw_stream_number(ctx_, source_, num);
        pdf_update_stream(ctx_, out_, copied, data, 1);
      }
      fz_always(ctx_) { fz_drop_buffer(ctx_, data); }
      fz_catch(ctx_) {
        pdf_drop_obj(ctx_, copied);
        fz_rethrow(ctx_);
      }
    }
    return copied;
  }

  void drain() {
    while (!pending_.empty()) {
      const Fill fill = pending_.back();
      pending_.pop_back();
      fz_try(ctx_) { fillContainer(fill.from, fill.into); }
      fz_always(ctx_) { pdf_drop_obj(ctx_, fill.from); }
      fz_catch(ctx_) { fz_rethrow(ctx_); }
    }
  }

  // One element of a container: copied references, containers put in place empty and
  // queued, everything else shared (numbers, names and strings belong to no document).
  void fillContainer(pdf_obj* from, pdf_obj* into) {
    if (pdf_is_dict(ctx_, from)) {
      const int n = pdf_dict_len(ctx_, from);
      for (int i = 0; i < n; ++i) {
        pdf_obj* key = pdf_dict_get_key(ctx_, from, i);
        pdf_obj* value = pdf_dict_get_val(ctx_, from, i);
        if (pdf_is_indirect(ctx_, value))
          pdf_dict_put_drop(ctx_, into, key, copyRef(value));
        else if (pdf_is_dict(ctx_, value))
          enqueue(value, pdf_dict_put_dict(ctx_, into, key, pdf_dict_len(ctx_, value)));
        else if (pdf_is_array(ctx_, value))
          enqueue(value, pdf_dict_put_array(ctx_, into, key, pdf_array_len(ctx_, value)));
        else
          pdf_dict_put(ctx_, into, key, value);
      }
    } else {
      const int n = pdf_array_len(ctx_, from);
      for (int i = 0; i < n; ++i) {
        pdf_obj* value = pdf_array_get(ctx_, from, i);
        if (pdf_is_indirect(ctx_, value))
          pdf_array_push_drop(ctx_, into, copyRef(value));
        else if (pdf_is_dict(ctx_, value))
          enqueue(value, pdf_array_push_dict(ctx_, into, pdf_dict_len(ctx_, value)));
        else if (pdf_is_array(ctx_, value))
          enqueue(value, pdf_array_push_array(ctx_, into, pdf_array_len(ctx_, value)));
        else
          pdf_array_push(ctx_, into, value);
      }
    }
  }

  fz_context* ctx_;
  pdf_document* out_;
  pdf_document* source_;
  QByteArray bytes_;         // the source's file, which shared streams point into
  std::vector<int> copies_;  // source object number -> copy's number (0: not copied yet)
  std::vector<Fill> pending_;
  pdf_obj* held_ = nullptr;  // the direct container being filled by copy()
};

struct EngineDocumentBuilder::Impl {
  using Source = std::unique_ptr<ObjectCopier>;
  struct PendingLink {
    pdf_document* source = nullptr;
    pdf_obj* sourceDest = nullptr;  // kept; the destination array in the source
    pdf_obj* annot = nullptr;       // kept; the copied link (indirect, in `out`)
    pdf_obj* page = nullptr;        // kept; the page of `out` that holds it
  };

  fz_context* ctx = nullptr;
  pdf_document* out = nullptr;
  std::vector<Source> sources;
  // The first copy of each source page: (source, object number) → page of `out`.
  std::map<std::pair<pdf_document*, int>, pdf_obj*> copies;  // values kept
  std::vector<PendingLink> links;
  std::vector<pdf_obj*> fields;  // kept widget annotations of `out`
  pdf_document* formSource = nullptr;  // first source that has a form, for /DA and /DR
  int pageCount = 0;

  ~Impl() { release(); }

  void release() {
    for (auto& link : links) {
      pdf_drop_obj(ctx, link.sourceDest);
      pdf_drop_obj(ctx, link.annot);
      pdf_drop_obj(ctx, link.page);
    }
    links.clear();
    for (pdf_obj* field : fields) pdf_drop_obj(ctx, field);
    fields.clear();
    for (auto& entry : copies) pdf_drop_obj(ctx, entry.second);
    copies.clear();
    sources.clear();  // before the document their copies belong to
    if (out) pdf_drop_document(ctx, out);
    out = nullptr;
  }

  // The copier of a source whose pages were added. Runs inside the engine's error handling.
  ObjectCopier* mapFor(pdf_document* source) {
    for (auto& s : sources)
      if (s->source() == source) return s.get();
    fz_throw(ctx, FZ_ERROR_GENERIC, "no page of this document was added");
  }

  // Throws once save() has run: the new document is gone then.
  void checkOpen() const {
    if (!out) throw StateError(QStringLiteral("The document was saved already"));
  }

  ObjectCopier* mapFor(const EngineDocument::Impl& source) {
    for (auto& s : sources)
      if (s->source() == source.doc) return s.get();
    sources.push_back(std::make_unique<ObjectCopier>(ctx, out, source.doc, source.bytes));
    return sources.back().get();
  }

  void addCopiedPage(const EngineDocument::Impl& source, int index, int rotation);
  void appendPage(pdf_obj* page);
  void copyAnnotations(pdf_document* source, ObjectCopier* map, pdf_obj* sourcePage, pdf_obj* page);
  void copyAnnotation(pdf_document* source, ObjectCopier* map, pdf_obj* annot, pdf_obj* page,
                      pdf_obj* copiedList);
  void resolveLinks();
  void writeForm();
  void writeOptionalContent();
};

// Runs inside the engine's error handling (see addCopiedPage): engine calls only.
static pdf_obj* linkDestination(fz_context* ctx, pdf_document* source, pdf_obj* annot) {
  pdf_obj* dest = pdf_dict_get(ctx, annot, PDF_NAME(Dest));
  if (!dest) {
    pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
    if (action && pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
      dest = pdf_dict_get(ctx, action, PDF_NAME(D));
  }
  if (dest && (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest))) dest = pdf_lookup_dest(ctx, source, dest);
  if (dest && pdf_is_dict(ctx, dest)) dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
  if (dest && pdf_is_array(ctx, dest) && pdf_is_indirect(ctx, pdf_array_get(ctx, dest, 0))) return dest;
  return nullptr;
}

void EngineDocumentBuilder::Impl::copyAnnotations(pdf_document* source, ObjectCopier* map,
                                                  pdf_obj* sourcePage, pdf_obj* page) {
  pdf_obj* annots = pdf_dict_get(ctx, sourcePage, PDF_NAME(Annots));
  const int count = pdf_array_len(ctx, annots);
  if (count == 0) return;
  pdf_obj* copiedList = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), count);
  for (int i = 0; i < count; ++i) copyAnnotation(source, map, pdf_array_get(ctx, annots, i), page, copiedList);
}

void EngineDocumentBuilder::Impl::copyAnnotation(pdf_document* source, ObjectCopier* map, pdf_obj* annot,
                                                 pdf_obj* page, pdf_obj* copiedList) {
  if (!pdf_is_dict(ctx, annot)) return;
  pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
  if (pdf_name_eq(ctx, subtype, PDF_NAME(Popup))) return;
  const bool isLink = pdf_name_eq(ctx, subtype, PDF_NAME(Link));
  const bool isWidget = pdf_name_eq(ctx, subtype, PDF_NAME(Widget));

  pdf_obj* copy = nullptr;
  pdf_obj* ref = nullptr;
  pdf_obj* dest = nullptr;
  fz_var(copy);
  fz_var(ref);
  fz_var(dest);
  fz_try(ctx) {
    if (isLink) {
      pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
      const int goTo = pdf_dict_get(ctx, annot, PDF_NAME(Dest)) ||
                       (action && pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)));
      if (goTo) {
        dest = linkDestination(ctx, source, annot);
        if (!dest) fz_throw(ctx, FZ_ERROR_GENERIC, "link to nowhere");  // left out below
        pdf_keep_obj(ctx, dest);
      }
    }
    const int keys = pdf_dict_len(ctx, annot);
    copy = pdf_new_dict(ctx, out, keys);
    for (int k = 0; k < keys; ++k) {
      pdf_obj* key = pdf_dict_get_key(ctx, annot, k);
      if (pdf_name_eq(ctx, key, PDF_NAME(P)) || pdf_name_eq(ctx, key, PDF_NAME(Parent)) ||
          pdf_name_eq(ctx, key, PDF_NAME(Popup)) || pdf_name_eq(ctx, key, PDF_NAME(IRT)))
        continue;
      if (dest && (pdf_name_eq(ctx, key, PDF_NAME(Dest)) || pdf_name_eq(ctx, key, PDF_NAME(A)))) continue;
      pdf_dict_put_drop(ctx, copy, key, map->copy(pdf_dict_get_val(ctx, annot, k)));
    }
    if (isWidget) {
      // Fold the field's inherited keys and full name into the widget.
      static pdf_obj* const inherited[] = {PDF_NAME(FT), PDF_NAME(Ff), PDF_NAME(V),  PDF_NAME(DV),
                                           PDF_NAME(Opt), PDF_NAME(DA), PDF_NAME(Q), PDF_NAME(MaxLen)};
      char name[512];
      fz_strlcpy(name, pdf_dict_get_text_string(ctx, annot, PDF_NAME(T)), sizeof name);
      pdf_obj* parent = pdf_dict_get(ctx, annot, PDF_NAME(Parent));
      for (int depth = 0; parent && depth < 32; ++depth, parent = pdf_dict_get(ctx, parent, PDF_NAME(Parent))) {
        for (pdf_obj* key : inherited) {
          pdf_obj* value = pdf_dict_get(ctx, parent, key);
          if (value && !pdf_dict_get(ctx, copy, key))
            pdf_dict_put_drop(ctx, copy, key, map->copy(value));
        }
        const char* part = pdf_dict_get_text_string(ctx, parent, PDF_NAME(T));
        if (part[0]) {
          char joined[512];
          fz_strlcpy(joined, part, sizeof joined);
          if (name[0]) {
            fz_strlcat(joined, ".", sizeof joined);
            fz_strlcat(joined, name, sizeof joined);
          }
          fz_strlcpy(name, joined, sizeof name);
        }
      }
      if (name[0]) pdf_dict_put_text_string(ctx, copy, PDF_NAME(T), name);
    }
    ref = pdf_add_object(ctx, out, copy);
    pdf_dict_put(ctx, ref, PDF_NAME(P), page);
    pdf_array_push(ctx, copiedList, ref);
    if (dest) {
      links.push_back(PendingLink{source, dest, ref, pdf_keep_obj(ctx, page)});
      dest = nullptr;
      ref = nullptr;
    } else if (isWidget) {
      if (!formSource && pdf_dict_getp(ctx, pdf_trailer(ctx, source), "Root/AcroForm")) formSource = source;
      fields.push_back(ref);
      ref = nullptr;
    }
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, ref);
    pdf_drop_obj(ctx, copy);
    pdf_drop_obj(ctx, dest);
  }
  fz_catch(ctx) {
    // An annotation that cannot be copied (broken, or a link we cannot follow) is
    // left out; the page itself still comes along.
  }
}

// Runs inside the engine's error handling: engine calls only. The new document's page
// tree stays one flat node; each page is put at its end directly, so that adding a page
// costs the same whatever the number of pages before it (the engine's own insertion
// walks the tree to find its end).
void EngineDocumentBuilder::Impl::appendPage(pdf_obj* page) {
  pdf_obj* node = pdf_dict_getp(ctx, pdf_trailer(ctx, out), "Root/Pages");
  pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
  if (!pdf_is_array(ctx, kids)) kids = pdf_dict_put_array(ctx, node, PDF_NAME(Kids), 8);
  pdf_array_push(ctx, kids, page);
  pdf_dict_put(ctx, page, PDF_NAME(Parent), node);
  pdf_dict_put_int(ctx, node, PDF_NAME(Count), pdf_array_len(ctx, kids));
}

// What a copied page takes of its source page, inherited values included: the keys that
// make it look as it does. Its annotations follow separately; its rotation is set.
static pdf_obj* const kCopiedPageKeys[] = {PDF_NAME(Contents), PDF_NAME(Resources), PDF_NAME(MediaBox),
                                           PDF_NAME(CropBox),  PDF_NAME(BleedBox),  PDF_NAME(TrimBox),
                                           PDF_NAME(ArtBox),   PDF_NAME(UserUnit)};

void EngineDocumentBuilder::Impl::addCopiedPage(const EngineDocument::Impl& source, int index, int rotation) {
  ObjectCopier* map = mapFor(source);
  pdf_obj* sourcePage = source.pageObject(index);
  pdf_obj* dict = nullptr;
  pdf_obj* page = nullptr;
  bool failed = false;
  fz_var(dict);
  fz_var(page);
  fz_try(ctx) {
    dict = pdf_new_dict(ctx, out, 12);
    pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Page));
    for (pdf_obj* key : kCopiedPageKeys) {
      pdf_obj* value = pdf_dict_get_inheritable(ctx, sourcePage, key);
      if (value) pdf_dict_put_drop(ctx, dict, key, map->copy(value));
    }
    pdf_dict_put_int(ctx, dict, PDF_NAME(Rotate), rotation);
    page = pdf_add_object(ctx, out, dict);
    appendPage(page);
    copyAnnotations(source.doc, map, sourcePage, page);
    auto key = std::make_pair(source.doc, pdf_to_num(ctx, sourcePage));
    if (copies.find(key) == copies.end()) copies.emplace(key, pdf_keep_obj(ctx, page));
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, page);
    pdf_drop_obj(ctx, dict);
  }
  fz_catch(ctx) { failed = true; }
  if (failed) throw EngineError(engineErrorMessage(ctx));
  ++pageCount;
}

void EngineDocumentBuilder::Impl::resolveLinks() {
  for (auto& link : links) {
    guarded(ctx, [&] {
      pdf_obj* target = pdf_array_get(ctx, link.sourceDest, 0);
      auto found = copies.find(std::make_pair(link.source, pdf_to_num(ctx, target)));
      if (found == copies.end()) {
        // The target page did not come along: the link goes.
        pdf_obj* list = pdf_dict_get(ctx, link.page, PDF_NAME(Annots));
        const int at = pdf_array_find(ctx, list, link.annot);
        if (at >= 0) pdf_array_delete(ctx, list, at);
        return;
      }
      pdf_obj* dest = pdf_dict_put_array(ctx, link.annot, PDF_NAME(Dest), pdf_array_len(ctx, link.sourceDest));
      pdf_array_push(ctx, dest, found->second);
      ObjectCopier* map = mapFor(link.source);
      for (int i = 1; i < pdf_array_len(ctx, link.sourceDest); ++i)
        pdf_array_push_drop(ctx, dest, map->copy(pdf_array_get(ctx, link.sourceDest, i)));
    });
    pdf_drop_obj(ctx, link.sourceDest);
    pdf_drop_obj(ctx, link.annot);
    pdf_drop_obj(ctx, link.page);
  }
  links.clear();
}

void EngineDocumentBuilder::Impl::writeForm() {
  if (fields.empty()) return;
  guarded(ctx, [&] {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, out), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    if (!form) form = pdf_dict_put_dict(ctx, root, PDF_NAME(AcroForm), 4);
    pdf_obj* list = pdf_dict_get(ctx, form, PDF_NAME(Fields));
    if (!list) list = pdf_dict_put_array(ctx, form, PDF_NAME(Fields), int(fields.size()));
    for (pdf_obj* field : fields) pdf_array_push(ctx, list, field);
    if (formSource) {
      pdf_obj* sourceForm = pdf_dict_getp(ctx, pdf_trailer(ctx, formSource), "Root/AcroForm");
      ObjectCopier* map = mapFor(formSource);
      for (const char* key : {"DA", "DR", "NeedAppearances"}) {
        pdf_obj* value = pdf_dict_gets(ctx, sourceForm, key);
        if (value) pdf_dict_puts_drop(ctx, form, key, map->copy(value));
      }
    }
  });
  for (pdf_obj* field : fields) pdf_drop_obj(ctx, field);
  fields.clear();
}

// The optional content (layers) of the sources: their groups are listed in the new
// document, and each group keeps the default state its source gave it (a source whose
// base state is off keeps its groups off unless it lists them as on), so that every
// copied page shows what its source page showed. The lists of several sources are
// joined; the display order, radio-button groups and locked groups come along.
void EngineDocumentBuilder::Impl::writeOptionalContent() {
  guarded(ctx, [&] {
    pdf_obj* on = nullptr;
    pdf_obj* off = nullptr;
    pdf_obj* all = nullptr;
    pdf_obj* config = nullptr;
    for (const Source& source : sources) {
      pdf_obj* props = pdf_dict_getp(ctx, pdf_trailer(ctx, source->source()), "Root/OCProperties");
      pdf_obj* groups = pdf_dict_get(ctx, props, PDF_NAME(OCGs));
      if (!pdf_is_array(ctx, groups) || pdf_array_len(ctx, groups) == 0) continue;
      if (!all) {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, out), PDF_NAME(Root));
        pdf_obj* outProps = pdf_dict_put_dict(ctx, root, PDF_NAME(OCProperties), 2);
        all = pdf_dict_put_array(ctx, outProps, PDF_NAME(OCGs), pdf_array_len(ctx, groups));
        config = pdf_dict_put_dict(ctx, outProps, PDF_NAME(D), 4);
        pdf_dict_put(ctx, config, PDF_NAME(BaseState), PDF_NAME(ON));
        on = pdf_dict_put_array(ctx, config, PDF_NAME(ON), 4);
        off = pdf_dict_put_array(ctx, config, PDF_NAME(OFF), 4);
      }
      pdf_obj* defaults = pdf_dict_get(ctx, props, PDF_NAME(D));
      const bool baseOff = pdf_name_eq(ctx, pdf_dict_get(ctx, defaults, PDF_NAME(BaseState)), PDF_NAME(OFF));
      pdf_obj* sourceOn = pdf_dict_get(ctx, defaults, PDF_NAME(ON));
      pdf_obj* sourceOff = pdf_dict_get(ctx, defaults, PDF_NAME(OFF));
      for (int i = 0; i < pdf_array_len(ctx, groups); ++i) {
        pdf_obj* group = pdf_array_get(ctx, groups, i);
        if (!pdf_is_indirect(ctx, group) || !pdf_is_dict(ctx, group)) continue;
        pdf_obj* copy = source->copy(group);
        if (pdf_array_contains(ctx, all, copy)) {
          pdf_drop_obj(ctx, copy);
          continue;
        }
        // The engine tells groups apart by their contents: two sources' groups that read
        // alike ("Layer 1" in both) would share one state. A copy that reads like a group
        // listed before gets a key of its own that readers ignore.
        for (int k = 0; k < pdf_array_len(ctx, all); ++k) {
          if (pdf_objcmp_resolve(ctx, pdf_array_get(ctx, all, k), copy) == 0) {
            pdf_dict_puts_drop(ctx, copy, "ZarnCopy", pdf_new_int(ctx, pdf_array_len(ctx, all)));
            break;
          }
        }
        const bool hidden = baseOff ? !pdf_array_contains(ctx, sourceOn, group) : pdf_array_contains(ctx, sourceOff, group);
        pdf_array_push(ctx, all, copy);
        pdf_array_push_drop(ctx, hidden ? off : on, copy);
      }
      for (pdf_obj* key : {PDF_NAME(Order), PDF_NAME(RBGroups), PDF_NAME(Locked)}) {
        pdf_obj* list = pdf_dict_get(ctx, defaults, key);
        if (!pdf_is_array(ctx, list)) continue;
        pdf_obj* joined = pdf_dict_get(ctx, config, key);
        if (!joined) joined = pdf_dict_put_array(ctx, config, key, pdf_array_len(ctx, list));
        for (int i = 0; i < pdf_array_len(ctx, list); ++i)
          pdf_array_push_drop(ctx, joined, source->copy(pdf_array_get(ctx, list, i)));
      }
    }
  });
}

// ---------------------------------------------------------------------------

EngineDocumentBuilder::EngineDocumentBuilder() : impl_(std::make_unique<Impl>()) {
  impl_->ctx = engineContext();
  pdf_document* out = nullptr;
  guarded(impl_->ctx, [&] { out = pdf_create_document(impl_->ctx); });
  impl_->out = out;
}

EngineDocumentBuilder::EngineDocumentBuilder(EngineDocumentBuilder&&) noexcept = default;
EngineDocumentBuilder& EngineDocumentBuilder::operator=(EngineDocumentBuilder&&) noexcept = default;
EngineDocumentBuilder::~EngineDocumentBuilder() {
  if (!impl_) return;
  // Like a document, a builder's engine objects are dropped on the worker.
  if (!engineWorker().isWorkerThread()) {
    Impl* impl = impl_.release();
    engineWorker().post([impl] { delete impl; });
  }
}

void EngineDocumentBuilder::addPage(const EngineDocument& source, int index, int quarterTurns) {
  const int own = source.page(index).rotation;
  addPageWithRotation(source, index, (own + 90 * (quarterTurns & 3)) % 360);
}

void EngineDocumentBuilder::addPageWithRotation(const EngineDocument& source, int index, int rotationDegrees) {
  impl_->checkOpen();
  source.impl()->checkIndex(index);
  impl_->addCopiedPage(*source.impl(), index, normalizedRotation(rotationDegrees));
}

void EngineDocumentBuilder::addBlankPage(double width, double height) {
  impl_->checkOpen();
  if (!(width > 0) || !(height > 0)) throw ArgumentError(QStringLiteral("A page needs a positive size"));
  fz_context* ctx = impl_->ctx;
  pdf_document* out = impl_->out;
  pdf_obj* resources = nullptr;
  fz_buffer* contents = nullptr;
  pdf_obj* page = nullptr;
  bool failed = false;
  fz_var(resources);
  fz_var(contents);
  fz_var(page);
  fz_try(ctx) {
    resources = pdf_new_dict(ctx, out, 1);
    contents = fz_new_buffer(ctx, 1);
    page = pdf_add_page(ctx, out, fz_make_rect(0, 0, float(width), float(height)), 0, resources, contents);
    impl_->appendPage(page);
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, page);
    fz_drop_buffer(ctx, contents);
    pdf_drop_obj(ctx, resources);
  }
  fz_catch(ctx) { failed = true; }
  if (failed) throw EngineError(engineErrorMessage(ctx));
  ++impl_->pageCount;
}

void EngineDocumentBuilder::addJpegPage(const QByteArray& jpeg, double width, double height) {
  impl_->checkOpen();
  if (!(width > 0) || !(height > 0)) throw ArgumentError(QStringLiteral("A page needs a positive size"));
  if (!isJpeg(jpeg)) throw EngineFormatError(QStringLiteral("Not a JPEG picture"));
  fz_context* ctx = impl_->ctx;
  pdf_document* out = impl_->out;
  fz_buffer* data = nullptr;
  fz_image* image = nullptr;
  pdf_obj* imageRef = nullptr;
  pdf_obj* resources = nullptr;
  fz_buffer* contents = nullptr;
  pdf_obj* page = nullptr;
  bool failed = false;
  fz_var(data);
  fz_var(image);
  fz_var(imageRef);
  fz_var(resources);
  fz_var(contents);
  fz_var(page);
  fz_try(ctx) {
    data = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                          size_t(jpeg.size()));
    image = fz_new_image_from_buffer(ctx, data);
    // The picture keeps its JPEG encoding in the file.
    imageRef = pdf_add_image(ctx, out, image);
    resources = pdf_new_dict(ctx, out, 1);
    pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
    pdf_dict_puts(ctx, xobjects, "Im0", imageRef);
    contents = fz_new_buffer(ctx, 64);
    fz_append_printf(ctx, contents, "q %g 0 0 %g 0 0 cm /Im0 Do Q\n", width, height);
    page = pdf_add_page(ctx, out, fz_make_rect(0, 0, float(width), float(height)), 0, resources, contents);
    impl_->appendPage(page);
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, page);
    fz_drop_buffer(ctx, contents);
    pdf_drop_obj(ctx, resources);
    pdf_drop_obj(ctx, imageRef);
    fz_drop_image(ctx, image);
    fz_drop_buffer(ctx, data);
  }
  fz_catch(ctx) { failed = true; }
  if (failed) throw EngineFormatError(QStringLiteral("Cannot use the picture: ") + engineErrorMessage(ctx));
  ++impl_->pageCount;
}

int EngineDocumentBuilder::pageCount() const { return impl_->pageCount; }

QByteArray EngineDocumentBuilder::save() {
  impl_->checkOpen();
  impl_->resolveLinks();
  impl_->writeForm();
  impl_->writeOptionalContent();
  // The sources' files are about the size of the new one when most of their pages come
  // along (a merge); room that is not written to is not held.
  qsizetype sizeHint = 0;
  for (const auto& source : impl_->sources) sizeHint += source->fileSize();
  QByteArray bytes = writeDocument(impl_->ctx, impl_->out, PDF_ENCRYPT_KEEP, sizeHint);
  // The new document is done with: its objects go before the file is read back.
  impl_->release();
  // The written file is read back: a page that would not survive (an object the engine
  // cannot write so that it reads again) fails the save rather than leaving the user
  // with a document that quietly has fewer or more pages than were put in.
  int readBack = -1;
  try {
    readBack = EngineDocument::openBytes(bytes).pageCount();
  } catch (const EngineError&) {
  }
  if (readBack != impl_->pageCount)
    throw EngineError(QStringLiteral("The new document does not read back with its %1 pages").arg(impl_->pageCount));
  return bytes;
}

}  // namespace zarn::engine
