#pragma once
// Answers the web view's requests for the private origin from the embedded
// table: path rules, content type and the per-document content policy. The
// path is only ever a table key; nothing here touches the file system.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/embedded_table.h"
#include "core/origin.h"
#include "core/result.h"

namespace rvb::assets {

struct PolicyConfig {
  // scheme://host[:port] of the service's API, allowed in connect-src and media-src (and in img-src
  // when it is plain http, which https: does not cover).
  std::string api_origin;
  std::string script_nonce_placeholder;
  std::string style_nonce_placeholder;
  // Local origins a test build adds to connect-src (its wallet relay and chain nodes); see
  // local_connect_origins.
  std::vector<std::string> local_connect_origins = {};
};

struct Asset {
  std::string key;  // the table key that answered, "/login.html"
  std::string bytes;
  std::string content_type;
  std::optional<std::string> content_security_policy;  // documents only
};

using NonceSource = std::function<std::uint64_t()>;
using DebugLog = std::function<void(std::string_view)>;

class Catalog {
 public:
  // `nonce` defaults to the system's secure random source.
  Catalog(const EmbeddedTable& table, PolicyConfig config, NonceSource nonce = {});

  Result<Asset> lookup(std::string_view path) const;

  // Exact key lookup through the perfect hash; nullptr when absent.
  const EmbeddedFile* find(std::string_view key) const;
  static Result<std::string> decompress(const EmbeddedFile& file);
  const EmbeddedTable& table() const { return table_; }

  // Receives the fallback chain's debug lines; silent by default.
  void set_debug_log(DebugLog log) { debug_ = std::move(log); }

 private:
  const EmbeddedFile* resolve(const std::string& path) const;
  std::string document_policy(const EmbeddedFile& file, std::string& text) const;

  void prepare_policy();

  const EmbeddedTable& table_;
  PolicyConfig config_;
  // The parts of every document's policy that never change, joined once.
  std::string policy_head_;     // up to and including "script-src 'self'"
  std::string global_scripts_;  // " 'sha256-…'" for every script file
  std::string policy_tail_;     // from "font-src" to the end
  NonceSource nonce_;
  DebugLog debug_;
};

// Decodes %XX escapes; a "%" not followed by two hex digits stays as it is.
// Bytes that do not form UTF-8 afterwards become U+FFFD.
std::string percent_decode(std::string_view path);
std::string to_valid_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

// Content type: the data's signature first, then the path's extension.
std::string content_type_for(std::string_view path, std::string_view data);

using rvb::origin_of;

// The origins of the wallet relay URL and of the chain RPC URLs (a JSON object of chain id to
// URL) that connect-src's https: and wss: do not already cover: the plain ws:/http: endpoints of
// test builds. Release settings (wss:/https:) add nothing; malformed JSON adds nothing.
std::vector<std::string> local_connect_origins(std::string_view relay_url, std::string_view chain_rpc_json);

// One fresh unsigned 64-bit number from the system's secure random source.
std::uint64_t secure_random_u64();

}  // namespace rvb::assets
