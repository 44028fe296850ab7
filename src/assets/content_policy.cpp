// The per-document content security policy: configured directives, fresh
// nonces for every placeholder and the build-time script hashes.

#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/catalog.h"

namespace rvb::assets {
namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

std::vector<Directive> configured_directives(const std::string& api_origin) {
  auto with_api = [&](std::vector<std::string> sources, std::size_t at) {
    if (!api_origin.empty()) sources.insert(sources.begin() + static_cast<long>(at), api_origin);
    return sources;
  };
  return {
      {"default-src", {"'self'"}},
      {"connect-src", with_api({"'self'", "https:", "wss:"}, 1)},
      {"img-src", {"'self'", "data:", "blob:", "https:"}},
      {"media-src", with_api({"'self'", "blob:"}, 1)},
      {"script-src", {"'self'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"font-src", {"'self'", "data:"}},
      {"frame-src", {"https:"}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
  };
}

// Replaces every occurrence of `placeholder` with its own fresh nonce.
std::vector<std::uint64_t> replace_placeholders(std::string& text, const std::string& placeholder,
                                                const NonceSource& nonce) {
  std::vector<std::uint64_t> nonces;
  if (placeholder.empty()) return nonces;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(placeholder, from)) != std::string::npos; from = at + placeholder.size()) {
    out.append(text, from, at - from);
    nonces.push_back(nonce());
    out += std::to_string(nonces.back());
  }
  if (nonces.empty()) return nonces;
  out.append(text, from);
  text = std::move(out);
  return nonces;
}

void extend(Directive& directive, const std::vector<std::uint64_t>& nonces,
            const std::vector<std::string_view>& hashes) {
  if (nonces.empty() && hashes.empty()) return;
  bool has_self = false;
  for (const auto& s : directive.sources) has_self = has_self || s == "'self'";
  if (!has_self) directive.sources.insert(directive.sources.begin(), "'self'");
  for (auto n : nonces) directive.sources.push_back("'nonce-" + std::to_string(n) + "'");
  for (auto h : hashes) directive.sources.emplace_back(h);
}

std::string serialise(const std::vector<Directive>& directives) {
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const auto& s : d.sources) out += " " + s;
  }
  return out;
}

}  // namespace

std::uint64_t secure_random_u64() {
  std::array<unsigned char, 8> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    // Without a working random source no document can get a safe nonce.
    throw std::runtime_error("secure random source unavailable");
  }
  std::uint64_t v = 0;
  for (auto b : bytes) v = (v << 8) | b;
  return v;
}

std::string Catalog::document_policy(const EmbeddedFile& file, std::string& text) const {
  std::vector<Directive> directives = configured_directives(config_.api_origin);
  std::vector<std::string_view> scripts(table_.global_script_sources.begin(), table_.global_script_sources.end());
  auto own = table_.document_script_sources.subspan(file.scripts_first, file.scripts_count);
  scripts.insert(scripts.end(), own.begin(), own.end());

  auto script_nonces = replace_placeholders(text, config_.script_nonce_placeholder, nonce_);
  auto style_nonces = replace_placeholders(text, config_.style_nonce_placeholder, nonce_);
  for (auto& d : directives) {
    if (d.name == "script-src") extend(d, script_nonces, scripts);
    if (d.name == "style-src") extend(d, style_nonces, {});
  }
  return serialise(directives);
}

}  // namespace rvb::assets
