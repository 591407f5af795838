#pragma once
// Printing that records each request and answers what the test set. Installs itself
// while it lives.
#include "core/platform/printing.h"

#include <QFuture>
#include <QList>

#include <stdexcept>

namespace zarn::platform {

class FakePrinting final : public Printing {
public:
  FakePrinting() { setPrinting(this); }
  ~FakePrinting() override { setPrinting(nullptr); }
  FakePrinting(const FakePrinting&) = delete;
  FakePrinting& operator=(const FakePrinting&) = delete;

  QList<PrintRequest> requests;
  bool answer = true;  // false: the user cancelled the dialog
  bool fail = false;

  QFuture<bool> printPdf(QWidget*, const PrintRequest& request) override {
    requests.append(request);
    if (fail) return QtFuture::makeExceptionalFuture<bool>(std::make_exception_ptr(std::runtime_error("printer gone")));
    return QtFuture::makeReadyFuture(answer);
  }
};

}  // namespace zarn::platform
