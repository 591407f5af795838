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
    if (attempt(ctx, [&] { page = loadPage(ctx, doc, index); })) page_ = page;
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

// The normal appearance of a widget: a dictionary of states, a single stream, or null.
pdf_obj* normalAppearance(fz_context* ctx, pdf_annot* widget) {
  pdf_obj* normal = nullptr;
  attempt(ctx, [&] { normal = pdf_dict_getp(ctx, pdf_annot_obj(ctx, widget), "AP/N"); });
  return normal;
}

// A button widget is a check box or radio button only when it has states to switch
// between; one drawn by a single stream (a logo, a push button without its flag) is not.
bool hasOneFixedLook(fz_context* ctx, pdf_annot* widget) {
  pdf_obj* normal = normalAppearance(ctx, widget);
  bool stream = false;
  attempt(ctx, [&] { stream = normal && pdf_is_stream(ctx, normal); });
  return stream;
}

// Whether a form stream draws an image, directly or through nested forms.
bool drawsImage(fz_context* ctx, pdf_obj* form, int depth = 0) {
  if (!form || depth > 4) return false;
  bool found = false;
  QList<pdf_obj*> nested;
  attempt(ctx, [&] {
    pdf_obj* objects = pdf_dict_getp(ctx, form, "Resources/XObject");
    const int n = pdf_dict_len(ctx, objects);
    for (int i = 0; i < n && !found; ++i) {
      pdf_obj* x = pdf_dict_get_val(ctx, objects, i);
      pdf_obj* subtype = pdf_dict_get(ctx, x, PDF_NAME(Subtype));
      if (pdf_name_eq(ctx, subtype, PDF_NAME(Image))) found = true;
      else if (pdf_name_eq(ctx, subtype, PDF_NAME(Form)) && x != form) nested.append(x);
    }
  });
  if (found) return true;
  for (pdf_obj* x : nested)
    if (drawsImage(ctx, x, depth + 1)) return true;
  return false;
}

// The names of a button's appearance states: the "on" state (empty when none) and
// whether any state draws a picture.
struct ButtonStates {
  QByteArray on;
  bool picture = false;
};

ButtonStates buttonStates(fz_context* ctx, pdf_annot* widget) {
  ButtonStates states;
  pdf_obj* normal = normalAppearance(ctx, widget);
  bool isDict = false;
  attempt(ctx, [&] { isDict = normal && pdf_is_dict(ctx, normal) && !pdf_is_stream(ctx, normal); });
  if (!isDict) return states;
  int n = 0;
  attempt(ctx, [&] { n = pdf_dict_len(ctx, normal); });
  for (int i = 0; i < n; ++i) {
    const char* key = nullptr;
    pdf_obj* look = nullptr;
    attempt(ctx, [&] {
      key = pdf_to_name(ctx, pdf_dict_get_key(ctx, normal, i));
      look = pdf_dict_get_val(ctx, normal, i);
    });
    if (key && states.on.isEmpty() && qstrcmp(key, "Off") != 0) states.on = key;
    if (drawsImage(ctx, look)) states.picture = true;
  }
  return states;
}

// The page under a widget's rectangle (page space) drawn with the widget in `state`,
// at most 256 pixels on its longer side and at most 4 pixels per point. The widget's
// own state is put back afterwards; null on any failure.
QImage lookInState(fz_context* ctx, pdf_page* page, pdf_annot* widget, const fz_rect& rect, const char* state) {
  const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
  if (!(w > 0) || !(h > 0)) return {};
  const float zoom = std::min(4.0f, 256.0f / std::max(w, h));
  pdf_obj* obj = pdf_annot_obj(ctx, widget);
  pdf_obj* before = nullptr;
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  QImage image;
  bool failed = false;
  // Under a cookie and the time budget, like every run of a page.
  PageRun run(nullptr);
  fz_var(before);
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    before = pdf_keep_obj(ctx, pdf_dict_get(ctx, obj, PDF_NAME(AS)));
    pdf_dict_put_name(ctx, obj, PDF_NAME(AS), state);
    const fz_matrix ctm = fz_scale(zoom, zoom);
    const fz_irect box = fz_round_rect(fz_transform_rect(rect, ctm));
    pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    boundTilingPatterns(device, box);
    pdf_run_page_contents(ctx, page, device, ctm, run.cookie());
    pdf_run_annot(ctx, widget, device, ctm, run.cookie());
    fz_close_device(ctx, device);
    const int pw = fz_pixmap_width(ctx, pixmap), ph = fz_pixmap_height(ctx, pixmap);
    const int stride = int(fz_pixmap_stride(ctx, pixmap));
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    image = QImage(samples, pw, ph, stride, QImage::Format_RGB888).copy();
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    if (before)
      pdf_dict_put(ctx, obj, PDF_NAME(AS), before);
    else
      pdf_dict_del(ctx, obj, PDF_NAME(AS));
    pdf_drop_obj(ctx, before);
  }
  fz_catch(ctx) { failed = true; }
  if (failed) return {};
  return image.convertToFormat(QImage::Format_ARGB32);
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
  if (info.kind == FormWidgetKind::checkbox && hasOneFixedLook(ctx, widget)) info.kind = FormWidgetKind::other;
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
  if (info.kind == FormWidgetKind::checkbox || info.kind == FormWidgetKind::radio) {
    info.checked = isChecked(ctx, widget);
    // A picture cannot be drawn again by the overlay: it shows the document's own.
    const ButtonStates states = buttonStates(ctx, widget);
    if (states.picture && !states.on.isEmpty()) {
      info.checkedLook = lookInState(ctx, page, widget, rect, states.on.constData());
      info.uncheckedLook = lookInState(ctx, page, widget, rect, "Off");
    }
  }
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
      return;  // set per field, see ButtonChoices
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

// Check boxes and radio buttons are set per field, not per widget: the widgets of one field
// (a radio group, a check box shown in several places) share the field's value, and in a
// group whose radios turn on in unison several widgets share one on state. Toggling the
// widgets one by one would let a later change undo an earlier one (unchecking a widget
// that an earlier change turned on with its twin clears the whole group). Each field takes
// the on state of the last widget asked to be checked, or Off when a checked widget is
// asked to be unchecked and none is asked to be checked; every widget of the field then
// shows that state when it has an appearance for it, and Off otherwise.
class ButtonChoices {
public:
  explicit ButtonChoices(fz_context* ctx) : ctx_(ctx) {}
  ~ButtonChoices() {
    for (Field& field : fields_) pdf_drop_obj(ctx_, field.obj);
    for (Field& field : fields_) pdf_drop_obj(ctx_, field.state);
  }
  ButtonChoices(const ButtonChoices&) = delete;
  ButtonChoices& operator=(const ButtonChoices&) = delete;

  void add(pdf_annot* widget, const FormWidgetChange& change) {
    const bool wasChecked = isChecked(ctx_, widget);
    pdf_obj* field = nullptr;
    pdf_obj* state = nullptr;
    guarded(ctx_, [&] {
      pdf_obj* obj = pdf_annot_obj(ctx_, widget);
      field = obj;
      for (int depth = 0; depth < 32 && !pdf_dict_get(ctx_, field, PDF_NAME(T)) &&
                          pdf_is_dict(ctx_, pdf_dict_get(ctx_, field, PDF_NAME(Parent)));
           ++depth)
        field = pdf_dict_get(ctx_, field, PDF_NAME(Parent));
      if (change.checked) state = pdf_button_field_on_state(ctx_, obj);
    });
    const int number = pdf_to_num(ctx_, field);
    Field* entry = nullptr;
    for (Field& f : fields_)
      if (f.number == number) entry = &f;
    if (!entry) {
      fields_.push_back(Field{number, pdf_keep_obj(ctx_, field), nullptr, false});
      entry = &fields_.back();
    }
    if (change.checked && state) {
      pdf_drop_obj(ctx_, entry->state);
      entry->state = pdf_keep_obj(ctx_, state);
    }
    if (wasChecked != change.checked) entry->changed = true;
  }

  // Sets the fields, then reads each one back; a field that does not hold its new state
  // fails the save.
  void apply() {
    for (Field& field : fields_) {
      if (!field.changed) continue;
      pdf_obj* state = field.state ? field.state : PDF_NAME(Off);
      bool holds = false;
      guarded(ctx_, [&] {
        pdf_dict_put(ctx_, field.obj, PDF_NAME(V), state);
        pdf_obj* kids = pdf_dict_get(ctx_, field.obj, PDF_NAME(Kids));
        const int count = pdf_is_array(ctx_, kids) ? pdf_array_len(ctx_, kids) : 0;
        for (int i = -1; i < count; ++i) {
          pdf_obj* widget = i < 0 ? field.obj : pdf_array_get(ctx_, kids, i);
          pdf_obj* looks = pdf_dict_getp(ctx_, widget, "AP/N");
          if (!pdf_is_dict(ctx_, looks)) continue;  // the field itself when it is no widget
          pdf_dict_put(ctx_, widget, PDF_NAME(AS), pdf_dict_get(ctx_, looks, state) ? state : PDF_NAME(Off));
        }
        holds = pdf_name_eq(ctx_, pdf_dict_get(ctx_, field.obj, PDF_NAME(V)), state);
      });
      if (!holds) throw EngineError(QStringLiteral("A button field could not be set"));
    }
  }

private:
  struct Field {
    int number = 0;
    pdf_obj* obj = nullptr;    // kept
    pdf_obj* state = nullptr;  // kept; the on state chosen, none for Off
    bool changed = false;
  };
  fz_context* ctx_;
  std::vector<Field> fields_;
};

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

  ButtonChoices buttons(ctx);
  for (int p : pageOrder) {
    if (p < 0 || p >= document.pageCount()) continue;
    FormPage page(ctx, doc, p);
    if (!page.page()) continue;  // a page that does not load receives no changes
    QHash<int, pdf_annot*> widgets;
    for (const auto& [index, widget] : widgetsByIndex(ctx, page.page())) widgets.insert(index, widget);
    for (const FormWidgetChange& change : byPage.value(p)) {
      pdf_annot* widget = widgets.value(change.index, nullptr);
      if (!widget) continue;
      if (change.kind == FormWidgetKind::checkbox || change.kind == FormWidgetKind::radio)
        buttons.add(widget, change);
      else
        applyChange(ctx, doc, widget, change);
    }
    // New appearances for what changed, while the page's widgets are still loaded.
    guarded(ctx, [&] { pdf_update_page(ctx, page.page()); });
  }
  buttons.apply();
  return writeDocument(ctx, doc, PDF_ENCRYPT_KEEP);
}

}  // namespace zarn::engine
