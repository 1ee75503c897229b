// The keyboard buffer: key values in the order typed.
#pragma once

#include <deque>
#include <string>

namespace vk {

// Key values: "" for no key, one code page 437 character for an ordinary key, NUL and the scan-code letter
// for an extended key.
namespace keys {
inline const std::string kUp{'\0', 'H'};
inline const std::string kDown{'\0', 'P'};
inline const std::string kLeft{'\0', 'K'};
inline const std::string kRight{'\0', 'M'};
inline const std::string kDelete{'\0', 'S'};
inline const std::string kInsert{'\0', 'R'};
inline const std::string kHome{'\0', 'G'};
inline const std::string kEnd{'\0', 'O'};
inline const std::string kEnter{'\r'};
inline const std::string kEsc{'\x1b'};
inline const std::string kBackspace{'\b'};
inline const std::string kTab{'\t'};
}  // namespace keys

class Keyboard {
 public:
  void Press(std::string key) { buffer_.push_back(std::move(key)); }
  bool Empty() const { return buffer_.empty(); }
  std::string Take() {
    std::string key = std::move(buffer_.front());
    buffer_.pop_front();
    return key;
  }

 private:
  std::deque<std::string> buffer_;
};

}  // namespace vk
