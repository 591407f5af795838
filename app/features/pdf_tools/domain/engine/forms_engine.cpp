// Form widgets over the engine's widget interface: reading fields and writing values.
#include "features/pdf_tools/domain/engine/forms_engine.h"

#include "features/pdf_tools/domain/engine/engine_document_impl.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace zarn::engine {

namespace {

const QString kCannotOpen = QStringLiteral("Could not open the PDF");

// Our own engine document for one call; a failure to open is one state error whatever
// the cause (damage, a missing or a wrong password).
EngineDocument openOwn(const QByteArray& bytes, const std::optional<QString>& password) {
  try {
    if (password) return EngineDocument::openBytes(bytes, *password);
    return EngineDocument::openBytes(bytes);
  } catch (const EngineError&) {
    throw StateError(kCannotOpen);
  }
}

// A loaded page, dropped when it goes out of scope. `page()` is null when the page could
// not be loaded.
class FormPage {
public:
  FormPage(fz_context* ctx, pdf_document* doc, int index) : ctx_(ctx) {
    pdf_page* page = nullptr;
    if (attempt(ctx, [&] { page = pdf_load_page(ctx, doc, index); })) page_ = page;
  }
  ~FormPage() {
    if (page_) fz_drop_page(ctx_, reinterpret_cast<fz_page*>(page_));
  }
  FormPage(const FormPage&) = delete;
  FormPage& operator=(const FormPage&) = delete;
  pdf_page* page() const { return page_; }

private:
  fz_context* ctx_;
  pdf_page* page_ = nullptr;
};

// Rounds to steps of 0.01 point, halves away from zero.
double centi(double v) { return std::round(v * 100.0) / 100.0; }

QString fromEngineText(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

FormWidgetKind kindOf(int widgetType) {
  switch (widgetType) {
    case PDF_WIDGET_TYPE_CHECKBOX: return FormWidgetKind::checkbox;
    case PDF_WIDGET_TYPE_RADIOBUTTON: return FormWidgetKind::radio;
    case PDF_WIDGET_TYPE_COMBOBOX: return FormWidgetKind::combo;
    case PDF_WIDGET_TYPE_LISTBOX: return FormWidgetKind::list;
    case PDF_WIDGET_TYPE_TEXT: return FormWidgetKind::text;
    default: return FormWidgetKind::other;
  }
}

// The widgets of a page keyed by their position in the page's annotation list. The
// engine keeps widgets apart from other annotations, so the position is found in the
// page's /Annots array by object identity.
QList<std::pair<int, pdf_annot*>> widgetsByIndex(fz_context* ctx, pdf_page* page) {
  QHash<pdf_obj*, int> positions;
  int count = 0;
  guarded(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_get(ctx, page->obj, PDF_NAME(Annots))); });
  for (int i = 0; i < count; ++i) {
    pdf_obj* entry = nullptr;
    if (!attempt(ctx, [&] {
          entry = pdf_resolve_indirect(ctx, pdf_array_get(ctx, pdf_dict_get(ctx, page->obj, PDF_NAME(Annots)), i));
        }))
      continue;
    if (entry && !positions.contains(entry)) positions.insert(entry, i);
  }
  QList<std::pair<int, pdf_annot*>> widgets;
  pdf_annot* widget = nullptr;
  guarded(ctx, [&] { widget = pdf_first_widget(ctx, page); });
  while (widget) {
    pdf_obj* obj = nullptr;
    guarded(ctx, [&] { obj = pdf_resolve_indirect(ctx, pdf_annot_obj(ctx, widget)); });
    const auto found = positions.constFind(obj);
    if (found != positions.constEnd()) widgets.append({found.value(), widget});
    guarded(ctx, [&] { widget = pdf_next_widget(ctx, widget); });
  }
  std::stable_sort(widgets.begin(), widgets.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return widgets;
}

// True when the widget's appearance state is an "on" state.
bool isChecked(fz_context* ctx, pdf_annot* widget) {
  bool on = false;
  guarded(ctx, [&] {
    pdf_obj* as = pdf_dict_get(ctx, pdf_annot_obj(ctx, widget), PDF_NAME(AS));
    on = pdf_is_name(ctx, as) && !pdf_name_eq(ctx, as, PDF_NAME(Off));
  });
  return on;
}

// The option texts of a choice widget: labels, or export values when `exportValues`.
QStringList choiceOptions(fz_context* ctx, pdf_annot* widget, bool exportValues) {
  int count = 0;
  guarded(ctx, [&] { count = pdf_choice_widget_options(ctx, widget, exportValues ? 1 : 0, nullptr); });
  if (count <= 0) return {};
  std::vector<const char*> texts(size_t(count), nullptr);
  const char** data = texts.data();
  int filled = 0;
  guarded(ctx, [&] { filled = pdf_choice_widget_options(ctx, widget, exportValues ? 1 : 0, data); });
  QStringList list;
  for (int i = 0; i < std::min(filled, count); ++i) list.append(fromEngineText(texts[size_t(i)]));
  return list;
}

QString fieldName(fz_context* ctx, pdf_annot* widget) {
  char* name = nullptr;
  guarded(ctx, [&] { name = pdf_field_name(ctx, pdf_annot_obj(ctx, widget)); });
  const QString text = fromEngineText(name);
  fz_free(ctx, name);
  return text;
}

QString fieldValue(fz_context* ctx, pdf_annot* widget) {
  const char* value = nullptr;
  guarded(ctx, [&] { value = pdf_field_value(ctx, pdf_annot_obj(ctx, widget)); });
  return fromEngineText(value);
}

// Reads one widget; none when it has no rectangle.
std::optional<FormWidgetInfo> readWidget(fz_context* ctx, pdf_page* page, pdf_annot* widget, int pageIndex,
                                         int index, const fz_rect& bounds) {
  FormWidgetInfo info;
  info.page = pageIndex;
  info.index = index;
  info.pageWidth = centi(bounds.x1 - bounds.x0);
  info.pageHeight = centi(bounds.y1 - bounds.y0);

  int type = PDF_WIDGET_TYPE_UNKNOWN;
  bool hasRect = false;
  fz_rect rect{};
  int flags = 0;
  guarded(ctx, [&] {
    pdf_obj* obj = pdf_annot_obj(ctx, widget);
    type = pdf_widget_type(ctx, widget);
    pdf_obj* r = pdf_dict_get(ctx, obj, PDF_NAME(Rect));
    hasRect = pdf_is_array(ctx, r) && pdf_array_len(ctx, r) == 4;
    if (hasRect) {
      fz_rect mediabox;
      fz_matrix ctm;
      pdf_page_transform(ctx, page, &mediabox, &ctm);
      rect = fz_transform_rect(pdf_to_rect(ctx, r), ctm);
    }
    flags = pdf_field_flags(ctx, obj);
  });
  if (!hasRect) return std::nullopt;

  info.kind = kindOf(type);
  const double x0 = centi(rect.x0 - bounds.x0), x1 = centi(rect.x1 - bounds.x0);
  const double y0 = centi(rect.y0 - bounds.y0), y1 = centi(rect.y1 - bounds.y0);
  info.left = std::min(x0, x1);
  info.right = std::max(x0, x1);
  info.top = std::min(y0, y1);
  info.bottom = std::max(y0, y1);
  info.readOnly = flags & kFieldReadOnly;
  info.multiline = flags & kFieldMultiline;
  info.password = flags & kFieldPassword;
  if (info.kind == FormWidgetKind::combo || info.kind == FormWidgetKind::list)
    info.options = choiceOptions(ctx, widget, false);
  info.name = fieldName(ctx, widget);
  info.value = fieldValue(ctx, widget);
  if (!info.options.isEmpty() && !info.options.contains(info.value)) {
    // A choice field stores the selected option's export value; the viewer and the save
    // speak of options by their labels.
    const qsizetype option = choiceOptions(ctx, widget, true).indexOf(info.value);
    if (option >= 0 && option < info.options.size()) info.value = info.options[option];
  }
  if (info.kind == FormWidgetKind::checkbox || info.kind == FormWidgetKind::radio)
    info.checked = isChecked(ctx, widget);
  return info;
}

void applyChange(fz_context* ctx, pdf_document* doc, pdf_annot* widget, const FormWidgetChange& change) {
  switch (change.kind) {
    case FormWidgetKind::text: {
      if (fieldValue(ctx, widget) == change.value) return;
      const QByteArray utf8 = change.value.toUtf8();
      const char* text = utf8.constData();
      int accepted = 0;
      guarded(ctx, [&] { accepted = pdf_set_field_value(ctx, doc, pdf_annot_obj(ctx, widget), text, 1); });
      if (!accepted) throw EngineError(QStringLiteral("The field refused its new value"));
      return;
    }
    case FormWidgetKind::checkbox:
    case FormWidgetKind::radio:
      if (isChecked(ctx, widget) == change.checked) return;
      // The engine's own button logic checks, unchecks or moves the radio selection.
      guarded(ctx, [&] { pdf_toggle_widget(ctx, widget); });
      return;
    case FormWidgetKind::combo:
    case FormWidgetKind::list: {
      const QStringList labels = choiceOptions(ctx, widget, false);
      const qsizetype option = labels.indexOf(change.value);
      if (option < 0) return;  // no such option: the selection stays
      const QStringList exports = choiceOptions(ctx, widget, true);
      const QByteArray utf8 = (option < exports.size() ? exports[option] : labels[option]).toUtf8();
      const char* selected[1] = {utf8.constData()};
      guarded(ctx, [&] { pdf_choice_widget_set_value(ctx, widget, 1, selected); });
      return;
    }
    case FormWidgetKind::other:
      return;
  }
}

}  // namespace

QList<FormWidgetInfo> readFormWidgets(const QByteArray& bytes, const std::optional<QString>& password) {
  EngineDocument document = openOwn(bytes, password);
  fz_context* ctx = document.impl()->ctx;
  pdf_document* doc = document.impl()->doc;
  QList<FormWidgetInfo> fields;
  for (int p = 0; p < document.pageCount(); ++p) {
    FormPage page(ctx, doc, p);
    if (!page.page()) continue;  // a page that does not load has no fields
    fz_rect bounds{};
    guarded(ctx, [&] { bounds = fz_bound_page(ctx, reinterpret_cast<fz_page*>(page.page())); });
    for (const auto& [index, widget] : widgetsByIndex(ctx, page.page())) {
      if (auto info = readWidget(ctx, page.page(), widget, p, index, bounds)) fields.append(*info);
    }
  }
  return fields;
}

QByteArray writeFormValues(const QByteArray& bytes, const QList<FormWidgetChange>& changes,
                           const std::optional<QString>& password) {
  EngineDocument document = openOwn(bytes, password);
  fz_context* ctx = document.impl()->ctx;
  pdf_document* doc = document.impl()->doc;

  // One group per page, in the order in which each page first occurs.
  QList<int> pageOrder;
  QHash<int, QList<FormWidgetChange>> byPage;
  for (const FormWidgetChange& change : changes) {
    if (!byPage.contains(change.page)) pageOrder.append(change.page);
    byPage[change.page].append(change);
  }

  for (int p : pageOrder) {
    if (p < 0 || p >= document.pageCount()) continue;
    FormPage page(ctx, doc, p);
    if (!page.page()) continue;  // a page that does not load receives no changes
    QHash<int, pdf_annot*> widgets;
    for (const auto& [index, widget] : widgetsByIndex(ctx, page.page())) widgets.insert(index, widget);
    for (const FormWidgetChange& change : byPage.value(p)) {
      pdf_annot* widget = widgets.value(change.index, nullptr);
      if (!widget) continue;
      applyChange(ctx, doc, widget, change);
    }
    // New appearances for what changed, while the page's widgets are still loaded.
    guarded(ctx, [&] { pdf_update_page(ctx, page.page()); });
  }
  return writeDocument(ctx, doc, PDF_ENCRYPT_KEEP);
}

}  // namespace zarn::engine
