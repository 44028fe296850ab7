// Our age files against Debian's age tool, in both directions. age reads a
// passphrase only from a terminal, so it runs on a pseudo-terminal here.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vault/age_file.h"

namespace {

using vault::Bytes;
namespace fs = std::filesystem;

// Exchanges age files with the installed age tool: one test encrypts here and lets age decrypt,
// the other goes the opposite way, with the same passphrase and plaintext. Files in a temporary
// folder carry the data, and run_age plays the person at the terminal, watching the output for
// prompts and typing the answers. The result files are read only after age has exited with status
// 0.
constexpr const char* kAge = "/usr/bin/age";
const std::string kPassphrase = "correct horse battery staple";

// Runs age with args on a pseudo-terminal, answering each passphrase prompt.
// Returns its exit status, or -1 on a time-out.
int run_age(const std::vector<std::string>& args) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return -1;
  if (pid == 0) {
    // execv wants a null-terminated array of mutable pointers. They point into args, which stays
    // alive until the program is replaced.
    std::vector<char*> argv{const_cast<char*>(kAge)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kAge, argv.data());
    // Reached only if execv fails. _exit leaves without running the exit handlers and stream
    // flushes copied from the parent.
    _exit(127);
  }
  std::string seen;
  std::size_t answered = 0;
  bool finished = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    // The 200 ms limit brings the loop back to its deadline check even while age prints nothing.
    if (poll(&p, 1, 200) > 0) {
      char buffer[512];
      const ssize_t n = read(master, buffer, sizeof buffer);
      // When the other side closes, Linux reports an error on the master instead of a plain end of
      // file, so both zero and negative results end the loop.
      finished = n <= 0;  // the terminal closes when age exits
      if (finished) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    // "Enter passphrase…:" and "Confirm passphrase:" each get one answer.
    std::size_t prompts = 0;
    // The whole output so far is searched again, so a prompt split between two reads is still
    // found. Leaving out the first letter matches either case, and a prompt counts once a colon
    // follows it.
    for (std::size_t at = seen.find("assphrase"); at != std::string::npos; at = seen.find("assphrase", at + 1)) {
      if (seen.find(':', at) != std::string::npos) ++prompts;
    }
    // The count of answers outlives each pass: when a second prompt arrives, prompts is 2 and
    // answered is 1, so one more line is typed.
    for (; answered < prompts; ++answered) {
      const std::string line = kPassphrase + "\n";
      if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    }
  }
  close(master);
  int status = 0;
  if (!finished) {
    kill(pid, SIGKILL);
    // The killed child still has to be waited for, or it would remain as a zombie.
    waitpid(pid, &status, 0);
    return -1;
  }
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AgeInterop : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kAge)) GTEST_SKIP() << "the age tool is not installed";
    dir_ = fs::temp_directory_path() / ("age-interop-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Several chunks, and bytes a text mode would mangle.
    plaintext_.resize(150000);
    // The shifted index keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is
    // 1. At 150000 bytes the data spans three of age's 64 KiB chunks, the last one partly filled.
    for (std::size_t i = 0; i < plaintext_.size(); ++i) plaintext_[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 8));
  }
  void TearDown() override {
    // TearDown runs after a skip too; an empty path means that SetUp stopped before choosing a
    // folder.
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  static void write_file(const fs::path& p, const Bytes& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before age is started.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
  Bytes plaintext_;
};

TEST_F(AgeInterop, AgeDecryptsOurFile) {
  write_file(dir_ / "ours.age", vault::age::encrypt(plaintext_, vault::as_bytes(kPassphrase), 10).value());
  ASSERT_EQ(run_age({"--decrypt", "-o", (dir_ / "out").string(), (dir_ / "ours.age").string()}), 0);
  EXPECT_EQ(read_file(dir_ / "out"), plaintext_);
}

TEST_F(AgeInterop, WeDecryptAgesFile) {
  write_file(dir_ / "plain", plaintext_);
  ASSERT_EQ(run_age({"--passphrase", "-o", (dir_ / "theirs.age").string(), (dir_ / "plain").string()}), 0);
  const Bytes file = read_file(dir_ / "theirs.age");
  const auto back = vault::age::decrypt(file, vault::as_bytes(kPassphrase));
  ASSERT_TRUE(back.ok()) << back.error();
  // With both ends given, std::equal also fails on a difference in length.
  EXPECT_TRUE(std::equal(plaintext_.begin(), plaintext_.end(), back.value().begin(), back.value().end()));
}

}  // namespace
