/*
 * Checks how embedded UI files are looked up, typed and given a content security policy. Most
 * tests build a Catalog over the fixture table, look a path up and compare the key, bytes, type or
 * policy that comes back; the last one walks the table built into the application. A counting
 * nonce source makes a whole policy comparable, while a test on the default source checks the
 * nonce's form and place.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <set>
#include <string>
#include <vector>

#include "assets/app_catalog.h"
#include "assets/catalog.h"

namespace rvb::assets {
// Declared outside the unnamed namespace below: inside it the name would have internal linkage and
// could not bind to a definition in another source.
const EmbeddedTable& fixture_ui();
}

namespace {

using namespace rvb::assets;

// Hashes the script text itself, so a test does not lean on hashes stored in the table. The exact
// bytes count: a missing final newline gives another source.
std::string sha256_source(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  // The 32 digest bytes encode to 44 characters, and EVP_EncodeBlock adds a NUL it does not count,
  // so 45 bytes are written and n is 44.
  unsigned char b64[64];
  int n = EVP_EncodeBlock(b64, digest, sizeof digest);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), n) + "'";
}

PolicyConfig fixture_config() {
  return {"http://127.0.0.1:8787", "__RVB_SCRIPT_NONCE__", "__RVB_STYLE_NONCE__"};
}

Catalog counting_catalog() {
  // The counter is shared so that copies of the callback keep one sequence. It is raised before
  // use, so the first nonce of each new catalog is 42.
  auto next = std::make_shared<std::uint64_t>(41);
  return Catalog(fixture_ui(), fixture_config(), [next] { return ++*next; });
}

// Candidates are tried in order: the decoded path, then with .html, then with /index.html, and
// last index.html. So /docs misses docs and docs.html before docs/index.html answers, while
// /profile misses all three and gets the start page.
TEST(AssetLookup, ResolvesPathsThroughTheFallbackChain) {
  struct Case {
    std::string path;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/login", "/login.html"},
      {"/login/", "/login.html"},
      {"/login.html", "/login.html"},
      {"/does-not-exist", "/index.html"},
      {"/profile", "/index.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/fonts/app%2Dregular.woff2", "/fonts/app-regular.woff2"},
      {"%2Flogin", "/login.html"},
      {"/assets/app.js", "/assets/app.js"},
      // Only one trailing "/" is removed.
      {"/login//", "/index.html"},
      // Keys are case-sensitive; escapes decode to the exact bytes.
      {"/%4c%4F%47%49%4E", "/index.html"},
      {"/%6cogin", "/login.html"},
      // Hostile paths are just keys that miss.
      {"/../login.html", "/index.html"},
      {"/..%2F..%2Fetc%2Fpasswd", "/index.html"},
      {"/%zz", "/index.html"},
      {"/login%00", "/index.html"},
      {"/%ff%fe", "/index.html"},
      {std::string(100000, 'a'), "/index.html"},
  };
  Catalog catalog = counting_catalog();
  for (const auto& c : cases) {
    auto asset = catalog.lookup(c.path);
    ASSERT_TRUE(asset.ok()) << c.path.substr(0, 40) << ": " << asset.error();
    EXPECT_EQ(asset.value().key, c.key) << c.path.substr(0, 40);
  }
}

// One line is logged per miss and none for the hit, so three lines mean that the fourth candidate
// answered.
TEST(AssetLookup, LogsEachMissAndFailsWhenNothingAnswers) {
  Catalog catalog = counting_catalog();
  std::vector<std::string> log;
  catalog.set_debug_log([&](std::string_view line) { log.emplace_back(line); });
  ASSERT_TRUE(catalog.lookup("/profile").ok());
  EXPECT_EQ(log, (std::vector<std::string>{
                     "asset `profile` not found; fallback to profile.html",
                     "asset `profile.html` not found; fallback to profile/index.html",
                     "asset `profile/index.html` not found; fallback to index.html",
                 }));

  EmbeddedTable empty{};
  Catalog nothing(empty, fixture_config());
  // With no index.html to end on, the lookup fails, and the error names the path after decoding
  // and trimming: /a%20b/ becomes a b.
  auto missing = nothing.lookup("/a%20b/");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "asset not found: a b");
}

TEST(AssetLookup, ServesDecompressedBytesWithTheirContentType) {
  struct Case {
    std::string path;
    std::string type;
  };
  const std::vector<Case> cases = {
      {"/index.html", "text/html"},
      {"/assets/app.js", "text/javascript"},
      {"/assets/lib.mjs", "text/javascript"},
      {"/assets/site.css", "text/css"},
      {"/assets/route.txt", "text/plain"},
      {"/assets/notes.txt", "text/plain"},
      {"/assets/data.json", "application/json"},
      {"/assets/icon.svg", "image/svg+xml"},
      {"/assets/app.ico", "image/vnd.microsoft.icon"},
      {"/assets/LICENSE", "text/html"},
      {"/logo.png", "image/png"},
      {"/fonts/app-regular.woff2", "application/font-woff"},
  };
  Catalog catalog = counting_catalog();
  for (const auto& c : cases) {
    auto asset = catalog.lookup(c.path);
    ASSERT_TRUE(asset.ok()) << c.path;
    EXPECT_EQ(asset.value().content_type, c.type) << c.path;
    // Of these rows only index.html has a policy. The type does not decide it: LICENSE is served
    // as text/html and still has none.
    if (c.path != "/index.html") {
      EXPECT_FALSE(asset.value().content_security_policy) << c.path;
    }
  }
  EXPECT_EQ(catalog.lookup("/assets/app.js").value().bytes, "console.log(\"app\");\n");
}

// Leading bytes decide first, so a PNG named x.txt is image/png. A .png name without the signature
// falls to text/html, and a dot in a directory name is no extension.
TEST(ContentType, SignatureWinsOverExtension) {
  EXPECT_EQ(content_type_for("/x.txt", "\x89PNG\r\n\x1a\n...."), "image/png");
  EXPECT_EQ(content_type_for("/x.html", "wOFFxxxx"), "application/font-woff");
  EXPECT_EQ(content_type_for("/x.png", "not a png"), "text/html");
  EXPECT_EQ(content_type_for("/dir.v2/file", "x"), "text/html");
}

TEST(ContentPolicy, DocumentPolicyListsNoncesThenGlobalThenOwnScripts) {
  Catalog catalog = counting_catalog();
  auto asset = catalog.lookup("/login/");
  ASSERT_TRUE(asset.ok());
  const std::string app = sha256_source("console.log(\"app\");\n");
  const std::string lib = sha256_source("export const x = 1;\n");
  // The whole string is compared because order and spacing count: 'self', the nonce, the global
  // script files, then this document's inline scripts.
  EXPECT_EQ(*asset.value().content_security_policy,
            "default-src 'self'; connect-src 'self' http://127.0.0.1:8787 https: wss:; "
            "img-src 'self' data: blob: https: http://127.0.0.1:8787; media-src 'self' http://127.0.0.1:8787 blob:; "
            "script-src 'self' 'nonce-42' " + app + " " + lib + " " + sha256_source("window.login=1;") + " " +
                sha256_source("window.n=1;") +
                "; style-src 'self' 'unsafe-inline'; font-src 'self' data:; frame-src https:; "
                "object-src 'none'; base-uri 'self'");
  // The nonce in the markup must equal the one in the policy, or a browser would not accept the
  // script by it.
  EXPECT_NE(asset.value().bytes.find("<script nonce=\"42\">"), std::string::npos);
  EXPECT_EQ(asset.value().bytes.find("__RVB_SCRIPT_NONCE__"), std::string::npos);
}

TEST(ContentPolicy, InlineScriptsAreListedInDocumentOrder) {
  Catalog catalog = counting_catalog();
  auto policy = *catalog.lookup("/").value().content_security_policy;
  // Markup inside a script string belongs to the script, so the hash must run past the inner tags.
  // The semicolon in the search below proves that these two sources end the directive.
  std::string a = sha256_source("window.a='<p>1</p>';");
  std::string b = sha256_source("window.b=2;");
  ASSERT_NE(policy.find(a + " " + b + ";"), std::string::npos) << policy;
}

TEST(ContentPolicy, EveryStylePlaceholderGetsAFreshRandomNonce) {
  Catalog catalog(fixture_ui(), fixture_config());
  std::set<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    auto asset = catalog.lookup("/404.html").value();
    std::size_t at = asset.bytes.find("nonce=\"");
    ASSERT_NE(at, std::string::npos);
    // The prefix nonce=" is seven characters long. With it at 100 the value starts at 107, and a
    // closing quote at 110 gives a length of 110 - 100 - 7 = 3.
    std::string nonce = asset.bytes.substr(at + 7, asset.bytes.find('"', at + 7) - at - 7);
    ASSERT_FALSE(nonce.empty());
    EXPECT_EQ(nonce.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(asset.content_security_policy->find("style-src 'self' 'unsafe-inline' 'nonce-" + nonce + "';"),
              std::string::npos);
    seen.insert(nonce);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ContentPolicy, RelativeApiBaseAddsNoOrigin) {
  Catalog catalog(fixture_ui(), PolicyConfig{"", "__RVB_SCRIPT_NONCE__", "__RVB_STYLE_NONCE__"});
  auto policy = *catalog.lookup("/404.html").value().content_security_policy;
  // With no API origin the next source must follow directly; a doubled space would make the search
  // fail.
  EXPECT_NE(policy.find("connect-src 'self' https: wss:;"), std::string::npos);
  EXPECT_NE(policy.find("media-src 'self' blob:;"), std::string::npos);
}

TEST(ContentPolicy, ImagesFromTheApiNeedTheirOwnSourceOnlyOverPlainHttp) {
  // The https: source already admits an API on https, so its origin is left out; a plain http
  // origin matches none of the listed schemes and must be named.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://api.ravelbloom.example", "img-src 'self' data: blob: https:;"},
      {"http://127.0.0.1:8787", "img-src 'self' data: blob: https: http://127.0.0.1:8787;"},
      {"", "img-src 'self' data: blob: https:;"},
  };
  for (const auto& [api, expected] : cases) {
    Catalog catalog(fixture_ui(), PolicyConfig{api, "__RVB_SCRIPT_NONCE__", "__RVB_STYLE_NONCE__"});
    auto policy = *catalog.lookup("/404.html").value().content_security_policy;
    EXPECT_NE(policy.find(expected), std::string::npos) << api << ": " << policy;
  }
}

TEST(ContentPolicy, TestBuildsAllowTheirLocalRelayAndChainNodes) {
  // The relay comes first, then the nodes by key, so the one under 1 precedes the one under 56
  // although it is written second. Each URL is cut to its origin: the relay's final slash and /rpc
  // go.
  PolicyConfig config{"http://127.0.0.1:8787", "__RVB_SCRIPT_NONCE__", "__RVB_STYLE_NONCE__",
                      local_connect_origins("ws://127.0.0.1:8788/", R"({"56":"http://127.0.0.1:8789","1":"http://127.0.0.1:8790/rpc"})")};
  Catalog catalog(fixture_ui(), config);
  auto policy = *catalog.lookup("/404.html").value().content_security_policy;
  EXPECT_NE(policy.find("connect-src 'self' http://127.0.0.1:8787 ws://127.0.0.1:8788 http://127.0.0.1:8790 "
                        "http://127.0.0.1:8789 https: wss:;"),
            std::string::npos)
      << policy;
  // Only connect-src widens: media still reaches the API alone.
  EXPECT_NE(policy.find("media-src 'self' http://127.0.0.1:8787 blob:;"), std::string::npos) << policy;
}

TEST(ContentPolicy, LocalConnectOriginsTakeOnlyWhatHttpsAndWssDoNotCover) {
  struct Case {
    std::string relay, rpc;
    std::vector<std::string> expected;
  };
  // Both nodes on port 9001 share one origin, which is listed once. Unreadable JSON drops only the
  // nodes, not the relay. The j delimiter is needed because the text contains a parenthesis
  // followed by a quote, which would end a plain raw string.
  const std::vector<Case> cases = {
      {"wss://relay.walletconnect.org", "{}", {}},
      {"wss://relay.walletconnect.org", R"({"56":"https://bsc.example/rpc"})", {}},
      {"ws://127.0.0.1:9000", R"({"56":"http://127.0.0.1:9001","1":"http://127.0.0.1:9001/x"})",
       {"ws://127.0.0.1:9000", "http://127.0.0.1:9001"}},
      {"ws://127.0.0.1:9000", "not json", {"ws://127.0.0.1:9000"}},
      {"", R"j({"56":7,"1":"javascript:alert(1)"})j", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(local_connect_origins(c.relay, c.rpc), c.expected) << c.relay << " " << c.rpc;
}

TEST(PathRules, OriginOfUrl) {
  EXPECT_EQ(origin_of("https://api.ravelbloom.example/api"), "https://api.ravelbloom.example");
  EXPECT_EQ(origin_of("http://127.0.0.1:8787/api"), "http://127.0.0.1:8787");
  EXPECT_EQ(origin_of("https://user:pw@h.example:8443/x?y"), "https://h.example:8443");
  EXPECT_EQ(origin_of("HTTPS://h.example"), "https://h.example");
  EXPECT_EQ(origin_of("/api"), "");
}

TEST(PathRules, PercentDecoding) {
  // Escapes are turned into bytes first and the result is then repaired as UTF-8, so C3 A9 joins
  // into one character. E0 80 80 is no valid sequence, and each of its three bytes becomes its own
  // replacement character. Malformed escapes stay as written.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a%2Fb", "a/b"},
      {"%zz", "%zz"},
      {"%", "%"},
      {"%4", "%4"},
      {"%41%4a", "AJ"},
      {"%00", std::string(1, '\0')},
      {"%C3%A9", "\xC3\xA9"},
      {"%ff", "\xEF\xBF\xBD"},
      {"%E0%80%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode(in), out) << in;
}

// The validity check skips ASCII eight bytes at a time: a bad or multi-byte
// sequence must be seen at every offset within and across those words.
TEST(PathRules, Utf8ValidityAtEveryOffset) {
  // The invalid ones are a byte that never occurs in UTF-8, a lead byte cut short, an overlong
  // form, a surrogate and a value above U+10FFFF.
  const std::vector<std::pair<std::string, bool>> sequences = {
      {"\xC3\xA9", true},          {"\xF0\x9F\x98\x80", true}, {"\xFF", false},
      {"\xC3", false},              {"\xE0\x80\x80", false},    {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
  };
  for (const auto& [sequence, valid] : sequences) {
    // Up to 17 leading bytes move the sequence through two full words and into a third; at 7 a
    // two-byte one straddles the first boundary.
    for (std::size_t before = 0; before <= 17; ++before) {
      for (std::size_t after : {0, 3, 9}) {
        std::string text = std::string(before, 'a') + sequence + std::string(after, 'b');
        EXPECT_EQ(is_valid_utf8(text), valid) << before << "+" << after;
        EXPECT_EQ(to_valid_utf8(text) == text, valid) << before << "+" << after;
      }
    }
  }
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8(std::string(64, 'x')));
}

// A document that is not UTF-8 (here Latin-1) is flagged so by the generator
// and repaired when served; valid documents are flagged and left as they are.
TEST(AssetLookup, DocumentsThatAreNotUtf8AreRepairedWhenServed) {
  Catalog catalog = counting_catalog();
  EXPECT_FALSE(catalog.find("/docs/latin1.html")->valid_utf8);
  EXPECT_TRUE(catalog.find("/index.html")->valid_utf8);
  auto asset = catalog.lookup("/docs/latin1").value();
  EXPECT_NE(asset.bytes.find("caf\xEF\xBF\xBD"), std::string::npos) << asset.bytes;
  EXPECT_TRUE(is_valid_utf8(asset.bytes));
}

// The table generated from web/out: every document's policy carries its own
// inline scripts and one source per script file.
TEST(BuiltUi, EveryDocumentCarriesItsScriptSources) {
  const Catalog& catalog = app_catalog();
  const auto& table = catalog.table();
  std::size_t scripts = 0, documents = 0;
  for (const auto& file : table.files) {
    // Comparing addresses means that a duplicate key fails, since find would return one entry for
    // both.
    EXPECT_EQ(catalog.find(file.key), &file);
    std::string_view key = file.key;
    if (key.ends_with(".js") || key.ends_with(".mjs")) ++scripts;
    if (!key.ends_with(".html")) continue;
    ++documents;
    EXPECT_GE(file.scripts_count, 1u) << key;
    auto asset = catalog.lookup(key);
    ASSERT_TRUE(asset.ok()) << key;
    const std::string& policy = *asset.value().content_security_policy;
    // Sources of all documents lie in one flat list; a first of 5 and a count of 2 select entries
    // 5 and 6.
    for (auto source : table.document_script_sources.subspan(file.scripts_first, file.scripts_count)) {
      EXPECT_NE(policy.find(source), std::string::npos) << key;
    }
  }
  // Depends on the pages in the built UI: adding or removing one changes this number.
  EXPECT_EQ(documents, 14u);
  EXPECT_EQ(table.global_script_sources.size(), scripts);
  EXPECT_EQ(catalog.lookup("/").value().key, "/index.html");
}

}  // namespace
