// Build-time generator: turns a UI build folder into C++ source holding the
// Brotli-compressed file table behind a perfect hash, the SHA-256 sources of
// every script file and each document's inline-script sources.
//
//   rvb-embed <ui folder> <output.cpp> <function name>

#include <brotli/encode.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/catalog.h"
#include "assets/perfect_hash.h"

namespace fs = std::filesystem;

namespace {

struct FileEntry {
  std::string key;
  std::string bytes;
  std::string compressed;
  std::vector<std::string> inline_scripts;  // sources, document order
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool ends_with(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string brotli_compress(const std::string& input, bool is_font) {
  std::size_t out_size = BrotliEncoderMaxCompressedSize(input.size());
  if (out_size == 0) out_size = input.size() + 1024;
  std::string out(out_size, '\0');
  BrotliEncoderMode mode = is_font ? BROTLI_MODE_FONT : BROTLI_MODE_GENERIC;
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, mode, input.size(),
                             reinterpret_cast<const uint8_t*>(input.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(out_size);
  return out;
}

std::string sha256_source(const std::string& data) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  unsigned char b64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  int n = EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), n) + "'";
}

// Inline scripts are script elements without a src attribute; the browser
// hashes their text content, which the HTML parser gives us unchanged.
void collect_inline_scripts(xmlNode* node, std::vector<std::string>& out) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, BAD_CAST "script") == 0 &&
        !xmlHasProp(n, BAD_CAST "src")) {
      std::string text;
      for (xmlNode* c = n->children; c; c = c->next) {
        if (c->content) text += reinterpret_cast<const char*>(c->content);
      }
      out.push_back(sha256_source(text));
    }
    collect_inline_scripts(n->children, out);
  }
}

// Recovery mode makes the parser end script text only at "</script", as
// browsers do; strict mode would stop at any "</" + letter inside a string.
std::vector<std::string> inline_script_sources(const FileEntry& file) {
  htmlDocPtr doc = htmlReadMemory(file.bytes.data(), static_cast<int>(file.bytes.size()),
                                  file.key.c_str(), "UTF-8",
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) throw std::runtime_error("cannot parse " + file.key);
  std::vector<std::string> out;
  collect_inline_scripts(xmlDocGetRootElement(doc), out);
  xmlFreeDoc(doc);
  return out;
}

struct PerfectHash {
  std::vector<std::uint64_t> buckets;
  std::vector<std::uint32_t> slots;
};

PerfectHash build_perfect_hash(const std::vector<FileEntry>& files) {
  const std::size_t n = files.size();
  PerfectHash ph;
  ph.buckets.assign(std::max<std::size_t>(1, (n + 2) / 3), 0);
  ph.slots.assign(std::max<std::size_t>(1, n), UINT32_MAX);
  std::vector<std::vector<std::uint32_t>> members(ph.buckets.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    members[rvb::assets::perfect_hash(files[i].key, 0) % ph.buckets.size()].push_back(i);
  }
  std::vector<std::size_t> order(members.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return members[a].size() > members[b].size(); });
  for (std::size_t b : order) {
    if (members[b].empty()) continue;
    bool placed = false;
    for (std::uint64_t seed = 1; seed < 50'000'000 && !placed; ++seed) {
      std::vector<std::size_t> taken;
      bool fits = true;
      for (std::uint32_t i : members[b]) {
        std::size_t slot = rvb::assets::perfect_hash(files[i].key, seed) % ph.slots.size();
        if (ph.slots[slot] != UINT32_MAX || std::find(taken.begin(), taken.end(), slot) != taken.end()) {
          fits = false;
          break;
        }
        taken.push_back(slot);
      }
      if (!fits) continue;
      for (std::size_t k = 0; k < taken.size(); ++k) ph.slots[taken[k]] = members[b][k];
      ph.buckets[b] = seed;
      placed = true;
    }
    if (!placed) throw std::runtime_error("no perfect hash found");
  }
  return ph;
}

std::string c_string_literal(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

// Octal escapes of exactly three digits cannot run into the next byte.
void write_bytes(std::ostream& out, const std::string& bytes) {
  out << "\n";
  for (std::size_t i = 0; i < bytes.size(); i += 64) {
    out << "    \"";
    for (std::size_t j = i; j < std::min(bytes.size(), i + 64); ++j) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned char>(bytes[j]));
      out << buf;
    }
    out << "\"\n";
  }
  if (bytes.empty()) out << "    \"\"\n";
}

std::vector<FileEntry> load_files(const fs::path& root) {
  std::vector<FileEntry> files;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    FileEntry f;
    f.key = "/" + fs::relative(item.path(), root).generic_string();
    f.bytes = read_file(item.path());
    f.compressed = brotli_compress(f.bytes, ends_with(f.key, ".woff2") || ends_with(f.key, ".woff"));
    if (ends_with(f.key, ".html")) f.inline_scripts = inline_script_sources(f);
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return files;
}

void write_source(std::ostream& out, const std::vector<FileEntry>& files, const std::string& function) {
  PerfectHash ph = build_perfect_hash(files);
  out << "// Generated by tools/embed from the UI build. Do not edit.\n"
      << "#include \"assets/embedded_table.h\"\n\n"
      << "namespace rvb::assets {\nnamespace {\nusing namespace std::string_view_literals;\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "// " << files[i].key << "\nalignas(8) const unsigned char kData" << i << "[] =";
    write_bytes(out, files[i].compressed);
    out << ";\n";
  }
  out << "\nconst std::string_view kGlobalScripts[] = {\n";
  std::size_t globals = 0;
  for (const auto& f : files) {
    if (ends_with(f.key, ".js") || ends_with(f.key, ".mjs")) {
      out << "    " << c_string_literal(sha256_source(f.bytes)) << "sv,\n";
      ++globals;
    }
  }
  if (globals == 0) out << "    \"\"sv,\n";
  out << "};\n\nconst std::string_view kDocumentScripts[] = {\n";
  std::size_t doc_sources = 0;
  for (const auto& f : files) {
    for (const auto& s : f.inline_scripts) out << "    " << c_string_literal(s) << "sv,\n";
    doc_sources += f.inline_scripts.size();
  }
  if (doc_sources == 0) out << "    \"\"sv,\n";
  out << "};\n\nconst EmbeddedFile kFiles[] = {\n";
  std::size_t first = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& f = files[i];
    out << "    {" << c_string_literal(f.key) << "sv, kData" << i << ", " << f.compressed.size() << ", "
        << f.bytes.size() << ", " << first << ", " << f.inline_scripts.size() << ", "
        << (rvb::assets::is_valid_utf8(f.bytes) ? "true" : "false") << "},\n";
    first += f.inline_scripts.size();
  }
  out << "};\n\nconst std::uint64_t kBuckets[] = {";
  for (auto b : ph.buckets) out << b << "u, ";
  out << "};\nconst std::uint32_t kSlots[] = {";
  for (auto s : ph.slots) out << s << "u, ";
  out << "};\n\n}  // namespace\n\n"
      << "const EmbeddedTable& " << function << "() {\n"
      << "  static const EmbeddedTable table{\n"
      << "      std::span<const EmbeddedFile>(kFiles, " << files.size() << "),\n"
      << "      std::span<const std::uint64_t>(kBuckets),\n"
      << "      std::span<const std::uint32_t>(kSlots),\n"
      << "      std::span<const std::string_view>(kGlobalScripts, " << globals << "),\n"
      << "      std::span<const std::string_view>(kDocumentScripts, " << doc_sources << ")};\n"
      << "  return table;\n}\n\n}  // namespace rvb::assets\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: rvb-embed <ui folder> <output.cpp> <function name>\n";
    return 2;
  }
  try {
    fs::path root = argv[1];
    if (!fs::is_directory(root)) throw std::runtime_error(root.string() + " is not a folder");
    std::vector<FileEntry> files = load_files(root);
    if (files.empty()) throw std::runtime_error(root.string() + " holds no files");
    // Write to a temporary file first so an interrupted run never leaves half a table.
    fs::path out_path = argv[2];
    fs::path tmp = out_path;
    tmp += ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      write_source(out, files, argv[3]);
      if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, out_path);
  } catch (const std::exception& e) {
    std::cerr << "rvb-embed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
