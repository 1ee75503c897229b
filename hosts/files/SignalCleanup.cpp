// What a signal that ends the run must undo first, in a fixed table that a signal handler can read.
#include "hosts/files/SignalCleanup.h"

#ifdef _WIN32

namespace vk {

// Windows ends a program by other means than these signals; its temporaries are left as by SIGKILL.
CleanupEntry RemoveOnSignal(int, const char*) {
  return 0;
}
CleanupEntry RestoreOnSignal(int, const char*, const char*) {
  return 0;
}
void ForgetOnSignal(CleanupEntry) {}
void CleanUpOnSignals() {}

}  // namespace vk

#else

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>  // renameat
#include <cstring>

namespace vk {
namespace {

// A run has at most three files pending at once (a pair's two temporaries and a kept first file); room to spare.
constexpr int kEntries = 16;
constexpr std::size_t kNameBytes = 512;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct Entry {
  volatile std::sig_atomic_t used = 0;
  int folder = -1;
  char name[kNameBytes] = {};
  char target[kNameBytes] = {};  // empty: remove `name`
};

Entry entries[kEntries];

CleanupEntry Take(int folder, const char* name, const char* target) {
  if (std::strlen(name) >= kNameBytes || std::strlen(target) >= kNameBytes) return 0;
  for (int i = 0; i < kEntries; ++i) {
    Entry& entry = entries[i];
    if (entry.used) continue;
    entry.folder = folder;
    std::strcpy(entry.name, name);
    std::strcpy(entry.target, target);
    // The handler sees the entry only once it is whole.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    entry.used = 1;
    return i + 1;
  }
  return 0;
}

void OnSignal(int signal) {
  for (Entry& entry : entries) {
    if (!entry.used) continue;
    if (entry.target[0] != '\0') renameat(entry.folder, entry.name, entry.folder, entry.target);
    unlinkat(entry.folder, entry.name, 0);
  }
  // The handler was reset on entry (SA_RESETHAND): the signal, raised again, now ends the program as it would
  // have, once this handler returns and unblocks it.
  std::raise(signal);
}

}  // namespace

CleanupEntry RemoveOnSignal(int folder, const char* name) {
  return Take(folder, name, "");
}

CleanupEntry RestoreOnSignal(int folder, const char* name, const char* target) {
  return Take(folder, name, target);
}

void ForgetOnSignal(CleanupEntry entry) {
  if (entry < 1 || entry > kEntries) return;
  entries[entry - 1].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void CleanUpOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  // One signal's cleanup is not broken into by another's.
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kSignals) {
    struct sigaction before {};
    // A signal the run was started to ignore (a job in the background, nohup) stays ignored.
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace vk

#endif
