// Fuzz target: a script file's bytes all the way through the scripted runner: read from a file, parsed, run on
// the whole program to the end, its dumps and pictures written into a scratch folder.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/MainMenu.h"
#include "hosts/script/Script.h"
#include "hosts/script/ScriptBackend.h"
#include "hosts/script/ScriptRun.h"
#include "platform/ProgramEnd.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// The ticks one input may run, so that `ticks 1000000000` costs a fuzzing step, not an hour.
constexpr std::uint64_t kTickBudget = 20'000;

class BudgetedBackend final : public vk::ScriptBackend {
 public:
  using ScriptBackend::ScriptBackend;
  void SpendTickDelay(vk::Console console, float counts) override {
    if (++ticks_ > kTickBudget) throw vk::SessionClosed{0};
    ScriptBackend::SpendTickDelay(console, counts);
  }

 private:
  std::uint64_t ticks_ = 0;
};

// The scratch folder: `run` is the output folder the script runs in, with a folder `sub` inside it and a link
// `away` that leads out of it to `outside`, which must stay empty.
struct Scratch {
  std::filesystem::path base, run, outside, script;

  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vk-fuzz-run-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    base = pattern;
    run = base / "run";
    outside = base / "outside";
    script = base / "input.vks";
    std::filesystem::create_directory(run);
    std::filesystem::create_directory(outside);
  }
  ~Scratch() { std::filesystem::remove_all(base); }

  static const Scratch& Instance() {
    static const Scratch scratch;
    return scratch;
  }

  // Empties the output folder of what the last input wrote, and sets up its folder and link again.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(run)) std::filesystem::remove_all(entry.path());
    std::filesystem::create_directory(run / "sub");
    std::filesystem::create_directory_symlink("../outside", run / "away");
  }

  // Nothing but the script, the output folder and the empty folder outside it.
  bool NothingOutside() const {
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(base)) {
      ++entries;
      if (entry.path() != run && entry.path() != outside && entry.path() != script) return false;
    }
    return entries == 3 && std::filesystem::is_empty(outside);
  }

  // Everything in the output folder but its own folder and link is a file a dump or shot may make: a regular
  // file named NAME.txt, NAME.pgm or NAME.png, with no control character in its name.
  bool OnlyDumpsInside() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run)) {
      if (entry.path() == run / "sub" || entry.path() == run / "away") continue;
      if (!entry.is_regular_file() || entry.is_symlink()) return false;
      const std::string name = entry.path().filename().string();
      const std::string ending = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
      if (ending != ".txt" && ending != ".pgm" && ending != ".png") return false;
      for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool c1 = byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7F || c1) return false;
      }
    }
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& scratch = Scratch::Instance();
  scratch.Clear();
  {
    std::ofstream file(scratch.script, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(file.good());
  }
  const std::string path = scratch.script.string();
  // The run's output folder is the current one; the fuzzer's own files are found from where it started.
  const int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(home >= 0 && chdir(scratch.run.c_str()) == 0);
  try {
    const vk::Script script = vk::ReadScriptFile(path);
    BudgetedBackend backend(script);
    const int status = vk::RunScriptOn(backend, vk::MainMenu);
    Check(status == 0 || status == 1 || status == 2);
  } catch (const vk::ScriptError& error) {
    Check(error.exitStatus == 2);
    Check(error.message.rfind(path + ":", 0) == 0);
  }
  Check(fchdir(home) == 0);
  close(home);
  // Nothing the script names may land outside the output folder, and nothing but dumps and pictures inside it.
  Check(scratch.NothingOutside());
  Check(scratch.OnlyDumpsInside());
  return 0;
}
