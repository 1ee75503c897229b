// A program started with nowhere to write its messages (a double-click on Windows) shows why it failed in a box.
#pragma once

#ifdef _WIN32
#include <string>

namespace vk {

// While it lives, what the program writes to stderr is collected, if stderr leads nowhere; a prompt's console or
// a redirection keeps its messages as they are.
class FailureBox {
 public:
  FailureBox();
  ~FailureBox();
  FailureBox(const FailureBox&) = delete;
  FailureBox& operator=(const FailureBox&) = delete;

  // At the program's end: a failure (a status other than 0) with something said shows it in a message box.
  void ShowIfFailed(int status);

 private:
  void StopCollecting();

  void* reader_ = nullptr;  // the thread that drains the pipe, so that no write ever waits
  void* pipe_ = nullptr;    // the pipe's end that the thread reads
  std::string text_;
};

}  // namespace vk
#endif
