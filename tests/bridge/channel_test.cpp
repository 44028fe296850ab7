// Who may call, which names exist, and what arguments pass: every refusal is
// answered at once with the exact text, and no handler runs.

#include <gtest/gtest.h>

#include "fake_host.h"
#include "assets/catalog.h"
#include "bridge/request.h"

namespace rvb::bridge::testing {
namespace {

using nlohmann::json;

// The second member tells whether the request comes from the top document. Apart from this first
// one, each sender here breaks one condition alone: either the origin is right and the document is
// a subframe, or the document is on top and the origin is wrong.
const Sender kHttpsFrame{"https://example.com/embed", false};
const Sender kForeignTop{"https://example.com/", true};
const Sender kUiSubframe{"ravelbloom-ui://app/index.html", false};
const Sender kLookalikeHost{"ravelbloom-ui://app.example.com/index.html", true};
// Text before the @ is user information, so the host here is example.com and not app.
const Sender kUserinfoTrick{"ravelbloom-ui://app@example.com/index.html", true};
const Sender kOtherScheme{"ravelbloom-ui-x://app/index.html", true};

// One refused request and the text it must get. The label also becomes the test's name, so labels
// must stay distinct even after their punctuation is replaced by underscores.
struct RefusalCase {
  const char* label;
  Sender sender;
  const char* operation;
  json args;
  const char* expected;
};

// Empty, since each test makes its own FakeHost; the class only carries the parameter.
class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The table pins the order of the checks as well as their texts. The sender comes first, so a
// foreign page gets the ACL answer even for a name that does not exist. Then come the name, its
// grant and last the arguments: vault_remove_secret with no arguments is refused by the ACL, not
// for a missing key.
TEST_P(Refusals, AnswerWithTheExactTextAndRunNothing) {
  const RefusalCase& c = GetParam();
  FakeHost host;
  // send does not run the main loop, so an answer that waited for a posted task would leave the
  // slot empty here.
  auto slot = host.send(c.operation, c.args, c.sender);
  // Refusals are answered synchronously, before any worker or loop runs.
  ASSERT_TRUE(slot->has_value()) << c.label;
  ASSERT_FALSE((*slot)->outcome.ok()) << c.label;
  EXPECT_EQ((*slot)->outcome.error(), c.expected) << c.label;
  // The fake host records opened URLs and host commands; two empty lists mean that neither port
  // was carried out.
  EXPECT_TRUE(host.opened_urls.empty());
  EXPECT_TRUE(host.command_calls.empty());
}

// Valid arguments for a record, so that the one entry a case adds or replaces is the cause of its
// refusal. There is no value entry, so passing this unchanged to vault_save_store_record gives the
// missing key case.
const json kRecord{{"snapshotPath", "/tmp/v.stronghold"}, {"client", "c"}, {"key", "k"}};

// Takes the base by value, so kRecord stays as it is. An existing key is replaced: with(kRecord,
// "key", 7) swaps k for 7. Nested calls change more than one key.
json with(json base, const char* key, json value) {
  base[key] = std::move(value);
  return base;
}

// A key that is present with null counts as a wrong type, not as a missing key. Numbers are not
// converted: "14" and 14.5 are both refused for directory. A single 256 or -1 refuses the whole
// byte array. The path with a NUL is built with a length of 4, because the literal alone would end
// after /a. The options with and lifetime have a text of their own, apart from that of an
// unexpected argument.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        // Senders other than the top UI document of the window `main`; unknown
        // names get the same answer, so a foreign page learns nothing.
        RefusalCase{"https iframe", kHttpsFrame, "app_version", json::object(), "Command app_version not allowed by ACL"},
        RefusalCase{"https iframe, unknown name", kHttpsFrame, "nope", json::object(), "Command nope not allowed by ACL"},
        RefusalCase{"foreign top document", kForeignTop, "vault_open", json::object(), "Command vault_open not allowed by ACL"},
        RefusalCase{"UI subframe", kUiSubframe, "app_version", json::object(), "Command app_version not allowed by ACL"},
        RefusalCase{"look-alike host", kLookalikeHost, "app_version", json::object(), "Command app_version not allowed by ACL"},
        RefusalCase{"userinfo in authority", kUserinfoTrick, "app_version", json::object(), "Command app_version not allowed by ACL"},
        RefusalCase{"other scheme", kOtherScheme, "app_version", json::object(), "Command app_version not allowed by ACL"},
        RefusalCase{"host command from a foreign page", kHttpsFrame, "get_or_create_stronghold_password",
                    json{{"generatedPassword", std::string(64, 'a')}},
                    "Command get_or_create_stronghold_password not allowed by ACL"},
        // Names.
        RefusalCase{"unknown name", kUiSender, "path_normalize", json::object(), "Command path_normalize not found"},
        RefusalCase{"names are case-sensitive", kUiSender, "App_Version", json::object(), "Command App_Version not found"},
        RefusalCase{"known but never granted: close", kUiSender, "vault_close", json{{"snapshotPath", "/x"}},
                    "Command vault_close not allowed by ACL"},
        RefusalCase{"known but never granted: remove secret", kUiSender, "vault_remove_secret", json::object(),
                    "Command vault_remove_secret not allowed by ACL"},
        // Arguments.
        RefusalCase{"missing argument", kUiSender, "path_resolve_directory", json::object(),
                    "invalid args `directory` for command `path_resolve_directory`: missing required key"},
        RefusalCase{"null for a required argument", kUiSender, "path_resolve_directory", json{{"directory", nullptr}},
                    "invalid args `directory` for command `path_resolve_directory`: expected an integer"},
        RefusalCase{"number as text", kUiSender, "path_resolve_directory", json{{"directory", "14"}},
                    "invalid args `directory` for command `path_resolve_directory`: expected an integer"},
        RefusalCase{"fractional number", kUiSender, "path_resolve_directory", json{{"directory", 14.5}},
                    "invalid args `directory` for command `path_resolve_directory`: expected an integer"},
        RefusalCase{"unexpected argument", kUiSender, "app_version", json{{"verbose", true}},
                    "invalid args `verbose` for command `app_version`: unexpected argument"},
        RefusalCase{"list with a number", kUiSender, "path_join", json{{"paths", json::array({"a", 1})}},
                    "invalid args `paths` for command `path_join`: expected an array of strings"},
        RefusalCase{"list given as text", kUiSender, "path_join", json{{"paths", "a/b"}},
                    "invalid args `paths` for command `path_join`: expected an array of strings"},
        RefusalCase{"password command without its argument", kUiSender, "get_or_create_stronghold_password",
                    json::object(),
                    "invalid args `generatedPassword` for command `get_or_create_stronghold_password`: missing required key"},
        RefusalCase{"password as a number", kUiSender, "get_or_create_stronghold_password",
                    json{{"generatedPassword", 12345}},
                    "invalid args `generatedPassword` for command `get_or_create_stronghold_password`: expected a string"},
        RefusalCase{"url missing", kUiSender, "opener_open_url", json::object(),
                    "invalid args `url` for command `opener_open_url`: missing required key"},
        RefusalCase{"a named program to open with", kUiSender, "opener_open_url",
                    json{{"url", "https://example.com"}, {"with", "firefox"}},
                    "invalid args `with` for command `opener_open_url`: this option is not supported and must be left out"},
        RefusalCase{"empty vault path", kUiSender, "vault_save", json{{"snapshotPath", ""}},
                    "invalid args `snapshotPath` for command `vault_save`: expected a non-empty path"},
        RefusalCase{"vault path with NUL", kUiSender, "vault_save", json{{"snapshotPath", std::string("/a\0b", 4)}},
                    "invalid args `snapshotPath` for command `vault_save`: a path cannot contain a NUL character"},
        RefusalCase{"open without password", kUiSender, "vault_open", json{{"snapshotPath", "/tmp/v"}},
                    "invalid args `password` for command `vault_open`: missing required key"},
        RefusalCase{"client as bytes", kUiSender, "vault_load_client",
                    json{{"snapshotPath", "/tmp/v"}, {"client", json::array({1, 2})}},
                    "invalid args `client` for command `vault_load_client`: expected a string"},
        RefusalCase{"value byte above 255", kUiSender, "vault_save_store_record",
                    with(kRecord, "value", json::array({1, 256})),
                    "invalid args `value` for command `vault_save_store_record`: expected an array of byte values (integers 0 to 255)"},
        RefusalCase{"negative value byte", kUiSender, "vault_save_store_record",
                    with(kRecord, "value", json::array({-1})),
                    "invalid args `value` for command `vault_save_store_record`: expected an array of byte values (integers 0 to 255)"},
        RefusalCase{"value as text", kUiSender, "vault_save_store_record", with(kRecord, "value", "token"),
                    "invalid args `value` for command `vault_save_store_record`: expected an array of byte values (integers 0 to 255)"},
        RefusalCase{"value missing", kUiSender, "vault_save_store_record", kRecord,
                    "invalid args `value` for command `vault_save_store_record`: missing required key"},
        RefusalCase{"record lifetime", kUiSender, "vault_save_store_record",
                    with(with(kRecord, "value", json::array({1})), "lifetime", json{{"secs", 60}, {"nanos", 0}}),
                    "invalid args `lifetime` for command `vault_save_store_record`: this option is not supported and must be left out"},
        RefusalCase{"key as number", kUiSender, "vault_get_store_record", with(kRecord, "key", 7),
                    "invalid args `key` for command `vault_get_store_record`: expected a string"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
      // Test names may hold only letters, digits and underscores, so "list with a number" becomes
      // list_with_a_number. The cast below matters because isalnum is undefined for negative char
      // values.
      std::string name = info.param.label;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// A plain test beside the table of the same name: the parameterized suite is registered as
// Table/Refusals, so the two fixtures do not clash.
TEST(Refusals, ArgumentsThatAreNotAnObjectAreRefused) {
  FakeHost host;
  // An empty array holds no name to blame, so the text names the command alone. Even a command
  // without arguments insists on an object.
  auto answer = host.call("app_version", json::array());
  ASSERT_FALSE(answer.outcome.ok());
  EXPECT_EQ(answer.outcome.error(), "invalid args for command `app_version`: expected an object of named arguments");
}

// Path, query and fragment are cut, letters are lowered and the port is kept. Without an
// authority, with an empty host or with a scheme that starts with a digit there is no origin, and
// the result is the empty string.
TEST(Origins, OriginOfTakesSchemeAndAuthorityOnly) {
  EXPECT_EQ(origin_of("ravelbloom-ui://app/index.html?x#y"), "ravelbloom-ui://app");
  EXPECT_EQ(origin_of("RAVELBLOOM-UI://APP"), "ravelbloom-ui://app");
  EXPECT_EQ(origin_of("ravelbloom-ui://app:8080/"), "ravelbloom-ui://app:8080");
  EXPECT_EQ(origin_of("about:blank"), "");
  EXPECT_EQ(origin_of("ravelbloom-ui:///index.html"), "");
  EXPECT_EQ(origin_of(""), "");
  EXPECT_EQ(origin_of("1ab://app/"), "");
}

// Where the content policy's parser and the sender check's parser used to
// differ: host case, user information, an invalid scheme. There is one parser
// now; these hold it to the URL standard's origin, and the sender check with it.
TEST(Origins, OneParserForEveryCheck) {
  const std::pair<const char*, const char*> cases[] = {
      {"ravelbloom-ui://APP/index.html", "ravelbloom-ui://app"},
      {"ravelbloom-ui://someone@app/index.html", "ravelbloom-ui://app"},
      {"ravelbloom-ui://app@evil.example/", "ravelbloom-ui://evil.example"},
      {"https://user:pw@H.Example:8443/x?y", "https://h.example:8443"},
      {"1ab://app/", ""},
      {"ravelbloom-ui:app/index.html", ""},
      {"ravelbloom-ui://:8080/", ""},
      {"ravelbloom-ui://user@/", ""},
      {"/api", ""},
  };
  for (const auto& [url, origin] : cases) {
    // Both names are called on each URL, so a second parser that differed on one of these would be
    // caught.
    EXPECT_EQ(origin_of(url), origin) << url;
    EXPECT_EQ(assets::origin_of(url), origin) << url;
  }
  const std::pair<const char*, bool> senders[] = {
      {"ravelbloom-ui://app/index.html", true},
      {"RAVELBLOOM-UI://APP/index.html", true},
      {"ravelbloom-ui://someone@app/index.html", true},
      {"ravelbloom-ui://app@evil.example/index.html", false},
      {"ravelbloom-ui://app.evil.example/index.html", false},
      {"https://app/index.html", false},
  };
  for (const auto& [uri, allowed] : senders) {
    EXPECT_EQ(sender_allowed(Sender{uri, true}), allowed) << uri;
    // The same addresses are refused when they are not the top document, so a matching origin
    // alone is not enough.
    EXPECT_FALSE(sender_allowed(Sender{uri, false})) << uri;
  }
  // The three constants describe one origin and must change together.
  EXPECT_EQ(std::string(kUiOrigin), std::string(kUiScheme) + "://" + std::string(kUiHost));
}

struct EnvelopeCase {
  const char* text;
  const char* expected_error;  // nullptr: parses
};

TEST(Envelope, OnlyTheExactShapeParses) {
  // A missing key is reported like one of the wrong type, and a key besides the two is refused
  // even when both are right. The last text is written without a raw string so that \xff becomes a
  // real byte; that byte is not UTF-8, so the text does not parse as JSON.
  const EnvelopeCase cases[] = {
      {R"({"operation":"app_version","args":{}})", nullptr},
      {R"({"operation":"path_join","args":{"paths":["a"]}})", nullptr},
      {"", "Invalid host request: expected a JSON object"},
      {"not json", "Invalid host request: expected a JSON object"},
      {R"(["app_version"])", "Invalid host request: expected a JSON object"},
      {R"({"operation":"app_version"})", "Invalid host request: `args` must be an object"},
      {R"({"operation":"app_version","args":null})", "Invalid host request: `args` must be an object"},
      {R"({"operation":1,"args":{}})", "Invalid host request: `operation` must be a string"},
      {R"({"args":{}})", "Invalid host request: `operation` must be a string"},
      {R"({"operation":"app_version","args":{},"id":3})", "Invalid host request: unexpected key `id`"},
      {"{\"operation\":\"app_version\",\"args\":{\"k\":\"\xff\"}}", "Invalid host request: expected a JSON object"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_request(c.text);
    if (c.expected_error == nullptr) {
      EXPECT_TRUE(parsed.ok()) << c.text;
    } else {
      ASSERT_FALSE(parsed.ok()) << c.text;
      EXPECT_EQ(parsed.error(), c.expected_error) << c.text;
    }
  }
}

TEST(Capability, EveryGrantedOperationIsOneTheUiCalls) {
  // The operations of the UI's bridge contract, and nothing else, are reachable.
  const std::vector<std::string> ui_calls{
      "get_or_create_stronghold_password", "app_version", "path_resolve_directory", "path_join",
      "opener_open_url", "vault_open", "vault_create_client", "vault_load_client", "vault_get_store_record",
      "vault_save_store_record", "vault_remove_store_record", "vault_save"};
  HostPorts ports;
  // An empty result is how FakeHost's port declines a command it does not know. This test only
  // lists the operations and dispatches none.
  ports.host_command = [](std::string_view, const json&) { return std::optional<Outcome>(); };
  const Capability capability = make_capability(ports);
  std::vector<std::string> reachable;
  // Operations that exist without a grant, such as vault_close, are listed too and must be left
  // out here.
  for (const Operation& op : capability.operations())
    if (op.access != Access::not_granted) reachable.push_back(op.name);
  EXPECT_EQ(reachable, ui_calls);
}

}  // namespace
}  // namespace rvb::bridge::testing
