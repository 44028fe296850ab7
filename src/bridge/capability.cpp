/*
 * Checks a table of operations once, when it is built, and afterwards answers lookups by exact
 * name with a linear scan of that same table.
 */
#include "bridge/capability.h"

#include <algorithm>
#include <stdexcept>

namespace rvb::bridge {

Capability::Capability(std::vector<Operation> operations) : operations_(std::move(operations)) {
  for (auto it = operations_.begin(); it != operations_.end(); ++it) {
    // Only earlier rows are compared, so a row never matches itself.
    const bool duplicate =
        std::any_of(operations_.begin(), it, [&](const Operation& o) { return o.name == it->name; });
    if (duplicate) throw std::logic_error("operation listed twice: " + it->name);
    if (it->access != Access::not_granted && !it->handler)
      throw std::logic_error("granted operation without a handler: " + it->name);
  }
}

const Operation* Capability::find(std::string_view name) const {
  const auto it = std::find_if(operations_.begin(), operations_.end(),
                               [&](const Operation& o) { return o.name == name; });
  // The pointer aims into operations_ and is good only while that vector lives.
  return it == operations_.end() ? nullptr : &*it;
}

}  // namespace rvb::bridge
