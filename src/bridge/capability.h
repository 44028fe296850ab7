#pragma once
// The one table of what the page may call: operation name, argument schema,
// access and handler. Adding or removing bridge surface happens only here; the
// refusals of unknown and ungranted names follow from it.

#include <nlohmann/json.hpp>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/arguments.h"
#include "core/result.h"

namespace rvb::bridge {

using Outcome = Result<nlohmann::json>;

// Settles one request. Called exactly once, on the main loop.
using Reply = std::function<void(Outcome)>;

// Runs an operation whose arguments passed the schema. It may answer at once or
// later (from the worker pool, through the main loop), but it answers once.
using Handler = std::function<void(Args, Reply)>;

enum class Access {
  granted,       // granted to the window `main` by the capability
  host_command,  // the host's own command: allowed for the window without a grant
  not_granted,   // known to the host, never granted to the window
};

struct Operation {
  std::string name;
  std::vector<ArgSpec> args;
  Access access = Access::granted;
  Handler handler;  // empty for rows that are not granted
};

class Capability {
 public:
  // Throws std::logic_error on a duplicate name or a granted row without a handler.
  explicit Capability(std::vector<Operation> operations);

  const Operation* find(std::string_view name) const;
  std::span<const Operation> operations() const { return operations_; }

 private:
  std::vector<Operation> operations_;
};

}  // namespace rvb::bridge
