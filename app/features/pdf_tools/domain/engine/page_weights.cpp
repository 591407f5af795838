// Page weights by a walk over each page's own objects: its content streams, and the
// indirect objects reachable from its resources and from its annotations' appearances.
// Walks stop at page and page-tree dictionaries, so no page's walk strays into another's.
#include "features/pdf_tools/domain/engine/page_weights.h"

#include "features/pdf_tools/domain/engine/engine_document_impl.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace zarn::engine {
namespace {

// Deeper nesting than this is not followed (a guard against pathological files).
constexpr int kMaxDepth = 64;

struct PageObjects {
  QSet<int> contents;   // the page's content streams
  QSet<int> reached;    // every other indirect object its resources and appearances reach
};

bool isPageNode(fz_context* ctx, pdf_obj* obj) {
  pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
  return pdf_name_eq(ctx, type, PDF_NAME(Page)) || pdf_name_eq(ctx, type, PDF_NAME(Pages));
}

// Collects the indirect objects reachable from obj into `reached`. Engine calls only.
void reach(fz_context* ctx, pdf_obj* obj, QSet<int>& reached, int depth) {
  if (!obj || depth > kMaxDepth) return;
  if (pdf_is_indirect(ctx, obj)) {
    const int num = pdf_to_num(ctx, obj);
    if (num <= 0 || reached.contains(num)) return;
    if (pdf_is_dict(ctx, obj) && isPageNode(ctx, obj)) return;
    reached.insert(num);
  }
  if (pdf_is_array(ctx, obj)) {
    const int n = pdf_array_len(ctx, obj);
    for (int i = 0; i < n; ++i) reach(ctx, pdf_array_get(ctx, obj, i), reached, depth + 1);
  } else if (pdf_is_dict(ctx, obj)) {
    if (isPageNode(ctx, obj)) return;
    const int n = pdf_dict_len(ctx, obj);
    for (int i = 0; i < n; ++i) {
      pdf_obj* key = pdf_dict_get_key(ctx, obj, i);
      // A stream's own length and an annotation's back link are not its content.
      if (pdf_name_eq(ctx, key, PDF_NAME(Length)) || pdf_name_eq(ctx, key, PDF_NAME(P)) ||
          pdf_name_eq(ctx, key, PDF_NAME(Parent)))
        continue;
      reach(ctx, pdf_dict_get_val(ctx, obj, i), reached, depth + 1);
    }
  }
}

void collectPage(fz_context* ctx, pdf_obj* page, PageObjects& out) {
  pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
  if (pdf_is_array(ctx, contents)) {
    const int n = pdf_array_len(ctx, contents);
    for (int i = 0; i < n; ++i) {
      pdf_obj* part = pdf_array_get(ctx, contents, i);
      if (pdf_is_indirect(ctx, part)) out.contents.insert(pdf_to_num(ctx, part));
    }
  } else if (pdf_is_indirect(ctx, contents)) {
    out.contents.insert(pdf_to_num(ctx, contents));
  }
  reach(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)), out.reached, 0);
  pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
  const int annotCount = pdf_array_len(ctx, annots);
  for (int i = 0; i < annotCount; ++i) {
    pdf_obj* annot = pdf_array_get(ctx, annots, i);
    reach(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AP)), out.reached, 1);
  }
}

// The stored (encoded) length of a stream object; 0 for anything else.
qint64 streamLength(fz_context* ctx, pdf_document* doc, int num) {
  qint64 length = 0;
  attempt(ctx, [&] {
    if (!pdf_obj_num_is_stream(ctx, doc, num)) return;
    pdf_obj* obj = pdf_load_object(ctx, doc, num);
    length = pdf_dict_get_int(ctx, obj, PDF_NAME(Length));
    pdf_drop_obj(ctx, obj);
  });
  return length > 0 ? length : 0;
}

}  // namespace

QList<qint64> pageOwnWeights(const EngineDocument& document) {
  const EngineDocument::Impl& d = *document.impl();
  fz_context* ctx = d.ctx;
  std::vector<PageObjects> pages(size_t(d.pageCount));
  QHash<int, int> users;  // object number -> pages that reach it
  for (int index = 0; index < d.pageCount; ++index) {
    PageObjects& page = pages[size_t(index)];
    guarded(ctx, [&] { collectPage(ctx, d.pageObject(index), page); });
    for (int num : page.reached)
      if (!page.contents.contains(num)) ++users[num];
  }
  QHash<int, qint64> lengths;
  auto lengthOf = [&](int num) {
    auto it = lengths.constFind(num);
    if (it != lengths.constEnd()) return *it;
    return *lengths.insert(num, streamLength(ctx, d.doc, num));
  };
  QList<qint64> weights;
  weights.reserve(d.pageCount);
  for (const PageObjects& page : pages) {
    qint64 weight = 0;
    for (int num : page.contents) weight += lengthOf(num);
    for (int num : page.reached)
      if (!page.contents.contains(num) && users.value(num) == 1) weight += lengthOf(num);
    weights.append(weight);
  }
  return weights;
}

}  // namespace zarn::engine
