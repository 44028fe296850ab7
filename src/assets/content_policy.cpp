// The per-document content security policy: configured directives, fresh
// nonces for every placeholder and the build-time script hashes. The fixed
// parts are joined once per catalog, so a document costs one string.

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/catalog.h"

namespace rvb::assets {
namespace {

// Replaces every occurrence of `placeholder` with its own fresh nonce.
std::vector<std::uint64_t> replace_placeholders(std::string& text, const std::string& placeholder,
                                                const NonceSource& nonce) {
  std::vector<std::uint64_t> nonces;
  if (placeholder.empty()) return nonces;
  std::size_t at = text.find(placeholder);
  if (at == std::string::npos) return nonces;
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t from = 0;
  for (; at != std::string::npos; from = at + placeholder.size(), at = text.find(placeholder, from)) {
    out.append(text, from, at - from);
    nonces.push_back(nonce());
    out += std::to_string(nonces.back());
  }
  out.append(text, from);
  text = std::move(out);
  return nonces;
}

void append_nonces(std::string& out, const std::vector<std::uint64_t>& nonces) {
  for (auto n : nonces) {
    out += " 'nonce-";
    out += std::to_string(n);
    out += '\'';
  }
}

}  // namespace

std::vector<std::string> local_connect_origins(std::string_view relay_url, std::string_view chain_rpc_json) {
  std::vector<std::string> out;
  auto add = [&out](std::string_view url) {
    std::string origin = origin_of(url);
    bool uncovered = origin.starts_with("ws://") || origin.starts_with("http://");
    if (uncovered && std::find(out.begin(), out.end(), origin) == out.end()) out.push_back(origin);
  };
  add(relay_url);
  auto rpc = nlohmann::json::parse(chain_rpc_json, nullptr, false);
  if (rpc.is_object()) {
    for (const auto& [chain, url] : rpc.items()) {
      if (url.is_string()) add(url.get<std::string>());
    }
  }
  return out;
}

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

// Directives in this order: default-src, connect-src, img-src, media-src,
// script-src, style-src, font-src, frame-src, object-src, base-uri.
void Catalog::prepare_policy() {
  const std::string api = config_.api_origin.empty() ? "" : " " + config_.api_origin;
  std::string local;
  for (const auto& origin : config_.local_connect_origins) {
    if (origin != config_.api_origin) local += " " + origin;
  }
  // https: already covers a release build's API; a test build's plain-http stand-in is named so
  // that the images it serves load as a release build's would.
  const std::string plain_http_api = config_.api_origin.starts_with("http://") ? api : "";
  policy_head_ = "default-src 'self'; connect-src 'self'" + api + local + " https: wss:; img-src 'self' data: blob: https:" +
                 plain_http_api + "; media-src 'self'" + api + " blob:; script-src 'self'";
  for (auto source : table_.global_script_sources) {
    global_scripts_ += ' ';
    global_scripts_ += source;
  }
  policy_tail_ = "font-src 'self' data:; frame-src https:; object-src 'none'; base-uri 'self'";
}

std::string Catalog::document_policy(const EmbeddedFile& file, std::string& text) const {
  auto own = table_.document_script_sources.subspan(file.scripts_first, file.scripts_count);
  auto script_nonces = replace_placeholders(text, config_.script_nonce_placeholder, nonce_);
  auto style_nonces = replace_placeholders(text, config_.style_nonce_placeholder, nonce_);

  std::string policy;
  policy.reserve(policy_head_.size() + global_scripts_.size() + own.size() * 56 + policy_tail_.size() + 128);
  policy += policy_head_;  // script-src already holds 'self'
  append_nonces(policy, script_nonces);
  policy += global_scripts_;
  for (auto source : own) {
    policy += ' ';
    policy += source;
  }
  policy += "; style-src 'self' 'unsafe-inline'";
  append_nonces(policy, style_nonces);
  policy += "; ";
  policy += policy_tail_;
  return policy;
}

}  // namespace rvb::assets
