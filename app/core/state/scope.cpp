#include "core/state/scope.h"

#include <algorithm>

namespace zarn {

Scope::~Scope() { clear(); }

void Scope::clear() {
  while (!entries_.empty()) {
    // Move out first so a holder's destructor never sees itself half-removed.
    std::shared_ptr<void> last = std::move(entries_.back().value);
    entries_.pop_back();
    last.reset();
  }
}

void* Scope::find(const void* key) const {
  for (const Entry& e : entries_) {
    if (e.key == key) return e.value.get();
  }
  return nullptr;
}

void Scope::add(const void* key, std::shared_ptr<void> value) {
  entries_.push_back(Entry{key, std::move(value)});
}

void Scope::forget(const void* key) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [key](const Entry& e) { return e.key == key; }),
                 entries_.end());
}

Scope& rootScope() {
  // Kept for the whole run; never torn down while the event loop may still call views.
  static Scope* scope = new Scope();
  return *scope;
}

}  // namespace zarn
