/*
 * Keeps the application's services in a list in the order they were added, at most one per name.
 * Each method takes the same mutex, and lookups hand out shared pointers or copies, so callers can
 * go on using the results after the lock is released.
 */
#include <algorithm>

#include "app/application.h"

namespace rvb::app {

void ServiceRegistry::add(std::shared_ptr<Service> service) {
  std::lock_guard lock(mutex_);
  std::string_view name = service->name();
  // Must come before the push: the new service matches its own name and would be erased too.
  std::erase_if(services_, [&](const auto& s) { return s->name() == name; });
  services_.push_back(std::move(service));
}

std::shared_ptr<Service> ServiceRegistry::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  for (const auto& s : services_) {
    if (s->name() == name) return s;
  }
  return nullptr;
}

std::vector<std::string> ServiceRegistry::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& s : services_) out.emplace_back(s->name());
  return out;
}

std::vector<std::shared_ptr<Service>> ServiceRegistry::snapshot() const {
  std::lock_guard lock(mutex_);
  return services_;
}

}  // namespace rvb::app
