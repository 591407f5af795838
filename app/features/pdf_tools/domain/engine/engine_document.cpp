// Documents of the engine layer (being filled in).
#include "features/pdf_tools/domain/engine/engine_context.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"

namespace zarn::engine {

namespace {
fz_context* g_ctx = nullptr;
[[noreturn]] void notReady() { throw EngineError(QStringLiteral("The engine is not ready")); }
}  // namespace

void openEngineContext() { g_ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT); }
void closeEngineContext() {
  fz_drop_context(g_ctx);
  g_ctx = nullptr;
}
fz_context* engineContext() { return g_ctx; }
QString engineErrorMessage(fz_context* ctx) { return QString::fromUtf8(fz_caught_message(ctx)); }

struct EngineDocument::Impl {};
struct EngineDocumentBuilder::Impl {};

EngineDocument::EngineDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EngineDocument::EngineDocument(EngineDocument&&) noexcept = default;
EngineDocument& EngineDocument::operator=(EngineDocument&&) noexcept = default;
EngineDocument::~EngineDocument() = default;
EngineDocument EngineDocument::openBytes(const QByteArray&, const PasswordCallback&) { notReady(); }
EngineDocument EngineDocument::openBytes(const QByteArray&, const QString&) { notReady(); }
EngineDocument EngineDocument::openFile(const QString&, const PasswordCallback&) { notReady(); }
int EngineDocument::pageCount() const { notReady(); }
EnginePage EngineDocument::page(int) const { notReady(); }
QList<EnginePage> EngineDocument::pages() const { notReady(); }
QImage EngineDocument::render(int, int, int) const { notReady(); }
EnginePageText EngineDocument::text(int) const { notReady(); }
QList<OutlineEntry> EngineDocument::outline() const { notReady(); }
bool EngineDocument::isEncrypted() const { notReady(); }
QByteArray EngineDocument::save(SaveSecurity) const { notReady(); }

EngineDocumentBuilder::EngineDocumentBuilder() : impl_(std::make_unique<Impl>()) {}
EngineDocumentBuilder::EngineDocumentBuilder(EngineDocumentBuilder&&) noexcept = default;
EngineDocumentBuilder& EngineDocumentBuilder::operator=(EngineDocumentBuilder&&) noexcept = default;
EngineDocumentBuilder::~EngineDocumentBuilder() = default;
void EngineDocumentBuilder::addPage(const EngineDocument&, int, int) { notReady(); }
void EngineDocumentBuilder::addPageWithRotation(const EngineDocument&, int, int) { notReady(); }
void EngineDocumentBuilder::addBlankPage(double, double) { notReady(); }
void EngineDocumentBuilder::addJpegPage(const QByteArray&, double, double) { notReady(); }
int EngineDocumentBuilder::pageCount() const { notReady(); }
QByteArray EngineDocumentBuilder::save() { notReady(); }

}  // namespace zarn::engine
