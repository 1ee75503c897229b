// A program started with nowhere to write its messages shows why it failed in a box.
#include "hosts/system/FailureBox.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "hosts/system/WideText.h"

namespace vk {
namespace {

// More than any message the program gives; the rest is read and dropped.
constexpr std::size_t kLargestText = 16 * 1024;

struct Drain {
  HANDLE pipe;
  std::string* text;
};

DWORD WINAPI DrainPipe(void* argument) {
  const Drain drain = *static_cast<Drain*>(argument);
  delete static_cast<Drain*>(argument);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(drain.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    const std::size_t room = kLargestText - std::min(kLargestText, drain.text->size());
    drain.text->append(buffer, std::min<std::size_t>(room, got));
  }
  return 0;
}

}  // namespace

FailureBox::FailureBox() {
  const HANDLE stderrHandle = GetStdHandle(STD_ERROR_HANDLE);
  if (stderrHandle != nullptr && stderrHandle != INVALID_HANDLE_VALUE) return;
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return;
  }
  // Without a console the C library leaves stderr's stream with no descriptor at all (-2), and freopen will not
  // take such a stream: descriptor 2 becomes the pipe, and the stream is given it.
  const bool routed = _dup2(descriptor, 2) == 0;
  _close(descriptor);
  if (routed && _fileno(stderr) < 0) stderr->_file = 2;
  if (!routed) {
    CloseHandle(readEnd);
    return;
  }
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  auto* drain = new Drain{readEnd, &text_};
  reader_ = CreateThread(nullptr, 0, DrainPipe, drain, 0, nullptr);
  if (reader_ == nullptr) {
    delete drain;
    _close(2);
    CloseHandle(readEnd);
    return;
  }
  pipe_ = readEnd;
}

FailureBox::~FailureBox() {
  StopCollecting();
}

void FailureBox::StopCollecting() {
  if (reader_ == nullptr) return;
  // The write end's last copy closed: the thread reads to the end and stops.
  std::fflush(stderr);
  _close(2);
  WaitForSingleObject(reader_, INFINITE);
  CloseHandle(reader_);
  CloseHandle(pipe_);
  reader_ = nullptr;
  pipe_ = nullptr;
}

void FailureBox::ShowIfFailed(int status) {
  if (reader_ == nullptr) return;
  StopCollecting();
  while (!text_.empty() && (text_.back() == '\n' || text_.back() == '\r')) text_.pop_back();
  if (status == 0 || text_.empty()) return;
  std::wstring wide = WideOf(text_);
  if (wide.empty()) wide = L"vinhakierukka: " + std::to_wstring(status);
  MessageBoxW(nullptr, wide.c_str(), L"Vinhakierukka", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace vk
#endif
