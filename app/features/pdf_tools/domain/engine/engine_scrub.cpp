// Hidden data taken out of finished documents. Works on the document's objects directly:
// a walk over the cross-reference table for the keys that carry authors, dates and
// metadata, and over each page's annotations for those that mention a term.
#include "features/pdf_tools/domain/engine/engine_scrub.h"

#include "features/pdf_tools/domain/engine/engine_document_impl.h"

#include <QSet>

#include <optional>

#include <vector>

namespace zarn::engine {
namespace {

// Deletes the object a value refers to (when it is indirect) and forgets the value.
void deleteReferenced(fz_context* ctx, pdf_document* doc, pdf_obj* dict, const char* key) {
  pdf_obj* value = pdf_dict_gets(ctx, dict, key);
  if (!value) return;
  const int num = pdf_is_indirect(ctx, value) ? pdf_to_num(ctx, value) : 0;
  pdf_dict_dels(ctx, dict, key);
  if (num > 0) pdf_delete_object(ctx, doc, num);
}

bool isAnnotation(fz_context* ctx, pdf_obj* dict) {
  return pdf_is_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype))) && pdf_is_array(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Rect)));
}

void scrubObject(fz_context* ctx, pdf_document* doc, pdf_obj* obj) {
  if (!pdf_is_dict(ctx, obj)) return;
  deleteReferenced(ctx, doc, obj, "Metadata");
  deleteReferenced(ctx, doc, obj, "PieceInfo");
  pdf_dict_dels(ctx, obj, "LastModified");
  if (!isAnnotation(ctx, obj)) return;
  pdf_dict_del(ctx, obj, PDF_NAME(M));
  pdf_dict_del(ctx, obj, PDF_NAME(CreationDate));
  if (!pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Widget))) {
    pdf_dict_del(ctx, obj, PDF_NAME(T));
  }
}

// Scrubs one object of the cross-reference table; a free or broken object holds nothing to
// take out.
void scrubNumber(fz_context* ctx, pdf_document* doc, int num) {
  pdf_obj* obj = nullptr;
  fz_var(obj);
  fz_try(ctx) {
    obj = pdf_load_object(ctx, doc, num);
    scrubObject(ctx, doc, obj);
  }
  fz_always(ctx) { pdf_drop_obj(ctx, obj); }
  fz_catch(ctx) {}
}

class ScrubDocument {
public:
  explicit ScrubDocument(const QByteArray& pdf) : doc_(EngineDocument::openBytes(pdf)) {}
  fz_context* ctx() const { return doc_.impl()->ctx; }
  pdf_document* doc() const { return doc_.impl()->doc; }
  QByteArray save() const { return writeDocument(ctx(), doc(), PDF_ENCRYPT_KEEP); }

private:
  EngineDocument doc_;
};

// True when a text holds one of the (lower-cased) terms.
bool mentions(const QString& text, const QStringList& terms) {
  const QString lower = text.toLower();
  for (const QString& term : terms) {
    if (lower.contains(term)) return true;
  }
  return false;
}

// The decoded bytes of a stream, or none when they cannot be read.
std::optional<QByteArray> streamBytes(fz_context* ctx, pdf_obj* obj) {
  fz_buffer* buffer = nullptr;
  fz_var(buffer);
  bool failed = false;
  fz_try(ctx) { buffer = pdf_load_stream(ctx, obj); }
  fz_catch(ctx) { failed = true; }
  if (failed || !buffer) return std::nullopt;
  QByteArray bytes = bufferBytes(ctx, buffer);
  fz_drop_buffer(ctx, buffer);
  return bytes;
}

// True when a stream's bytes, read as Latin-1 or as UTF-16, hold one of the terms.
bool streamMentions(fz_context* ctx, pdf_obj* obj, const QStringList& terms) {
  const std::optional<QByteArray> bytes = streamBytes(ctx, obj);
  if (!bytes) return false;
  if (mentions(QString::fromLatin1(*bytes), terms)) return true;
  return bytes->size() >= 2 &&
         mentions(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes->constData()), bytes->size() / 2), terms);
}

// Looks through an annotation's values (not the keys that lead back to its page or to
// other annotations) for a term: strings as text, streams as their decoded bytes read as
// Latin-1 and as UTF-16.
bool objectMentions(fz_context* ctx, pdf_obj* obj, const QStringList& terms, QSet<int>& seen, int depth) {
  if (!obj || depth > 12) return false;
  if (pdf_is_indirect(ctx, obj)) {
    const int num = pdf_to_num(ctx, obj);
    if (seen.contains(num)) return false;
    seen.insert(num);
  }
  if (pdf_is_string(ctx, obj)) {
    return mentions(QString::fromUtf8(pdf_to_text_string(ctx, obj)), terms) ||
           mentions(QString::fromLatin1(pdf_to_str_buf(ctx, obj), int(pdf_to_str_len(ctx, obj))), terms);
  }
  if (pdf_is_array(ctx, obj)) {
    for (int i = 0; i < pdf_array_len(ctx, obj); ++i) {
      if (objectMentions(ctx, pdf_array_get(ctx, obj, i), terms, seen, depth + 1)) return true;
    }
    return false;
  }
  if (!pdf_is_dict(ctx, obj)) return false;
  if (pdf_is_stream(ctx, obj) && streamMentions(ctx, obj, terms)) return true;
  for (int i = 0; i < pdf_dict_len(ctx, obj); ++i) {
    pdf_obj* key = pdf_dict_get_key(ctx, obj, i);
    if (pdf_name_eq(ctx, key, PDF_NAME(P)) || pdf_name_eq(ctx, key, PDF_NAME(Parent)) ||
        pdf_name_eq(ctx, key, PDF_NAME(Popup)) || pdf_name_eq(ctx, key, PDF_NAME(IRT)) ||
        pdf_name_eq(ctx, key, PDF_NAME(Font)) || pdf_name_eq(ctx, key, PDF_NAME(FontFile)) ||
        pdf_name_eq(ctx, key, PDF_NAME(FontFile2)) || pdf_name_eq(ctx, key, PDF_NAME(FontFile3)))
      continue;
    if (objectMentions(ctx, pdf_dict_get_val(ctx, obj, i), terms, seen, depth + 1)) return true;
  }
  return false;
}

// Deletes an annotation's object and the appearance streams that only it uses.
void deleteAnnotation(fz_context* ctx, pdf_document* doc, pdf_obj* annot) {
  pdf_obj* ap = pdf_dict_get(ctx, annot, PDF_NAME(AP));
  for (pdf_obj* which : {PDF_NAME(N), PDF_NAME(D), PDF_NAME(R)}) {
    pdf_obj* entry = pdf_dict_get(ctx, ap, which);
    if (pdf_is_stream(ctx, entry)) {
      if (pdf_is_indirect(ctx, entry)) pdf_delete_object(ctx, doc, pdf_to_num(ctx, entry));
    } else if (pdf_is_dict(ctx, entry)) {
      for (int i = 0; i < pdf_dict_len(ctx, entry); ++i) {
        pdf_obj* state = pdf_dict_get_val(ctx, entry, i);
        if (pdf_is_indirect(ctx, state)) pdf_delete_object(ctx, doc, pdf_to_num(ctx, state));
      }
    }
  }
  pdf_obj* popup = pdf_dict_get(ctx, annot, PDF_NAME(Popup));
  if (pdf_is_indirect(ctx, popup)) pdf_delete_object(ctx, doc, pdf_to_num(ctx, popup));
  if (pdf_is_indirect(ctx, annot)) pdf_delete_object(ctx, doc, pdf_to_num(ctx, annot));
}

}  // namespace

QByteArray scrubAuthorsAndDates(const QByteArray& pdf) {
  ScrubDocument scrub(pdf);
  fz_context* ctx = scrub.ctx();
  pdf_document* doc = scrub.doc();
  guarded(ctx, [&] {
    pdf_obj* trailer = pdf_trailer(ctx, doc);
    deleteReferenced(ctx, doc, trailer, "Info");
  });
  int count = 0;
  guarded(ctx, [&] { count = pdf_xref_len(ctx, doc); });
  for (int num = 1; num < count; ++num) scrubNumber(ctx, doc, num);
  return scrub.save();
}

QByteArray dropAnnotationsMentioning(const QByteArray& pdf, const QStringList& terms) {
  QStringList lowered;
  for (const QString& term : terms) {
    const QString t = term.trimmed().toLower();
    if (!t.isEmpty()) lowered.append(t);
  }
  if (lowered.isEmpty()) return pdf;
  ScrubDocument scrub(pdf);
  fz_context* ctx = scrub.ctx();
  pdf_document* doc = scrub.doc();
  QSet<int> dropped;
  int pages = 0;
  guarded(ctx, [&] { pages = pdf_count_pages(ctx, doc); });
  for (int index = 0; index < pages; ++index) {
    guarded(ctx, [&] {
      pdf_obj* page = lookupPageObject(ctx, doc, index);
      pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
      for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
        pdf_obj* annot = pdf_array_get(ctx, annots, i);
        QSet<int> seen;
        if (!objectMentions(ctx, annot, lowered, seen, 0)) continue;
        if (pdf_is_indirect(ctx, annot)) dropped.insert(pdf_to_num(ctx, annot));
        pdf_obj* popup = pdf_dict_get(ctx, annot, PDF_NAME(Popup));
        if (pdf_is_indirect(ctx, popup)) dropped.insert(pdf_to_num(ctx, popup));
        pdf_keep_obj(ctx, annot);
        pdf_array_delete(ctx, annots, i);
        deleteAnnotation(ctx, doc, annot);
        pdf_drop_obj(ctx, annot);
      }
      // A popup whose parent went goes too.
      for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
        pdf_obj* annot = pdf_array_get(ctx, annots, i);
        if (pdf_is_indirect(ctx, annot) && dropped.contains(pdf_to_num(ctx, annot))) pdf_array_delete(ctx, annots, i);
      }
    });
  }
  if (!dropped.isEmpty()) {
    guarded(ctx, [&] {
      pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields");
      for (int i = pdf_array_len(ctx, fields) - 1; i >= 0; --i) {
        pdf_obj* field = pdf_array_get(ctx, fields, i);
        if (pdf_is_indirect(ctx, field) && dropped.contains(pdf_to_num(ctx, field))) pdf_array_delete(ctx, fields, i);
      }
    });
  }
  return scrub.save();
}

}  // namespace zarn::engine
