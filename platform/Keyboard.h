// The keyboard buffer: key values in the order typed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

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
  // `key` is a key value: at most two characters.
  void Press(std::string_view key) {
    Stored stored{};
    stored.length = static_cast<std::uint8_t>(std::min<std::size_t>(key.size(), 2));
    key.copy(stored.characters, stored.length);
    buffer_.push_back(stored);
  }
  bool Empty() const { return buffer_.empty(); }
  std::string Take() {
    const Stored stored = buffer_.front();
    buffer_.pop_front();
    return std::string(stored.characters, stored.length);
  }

 private:
  // Three bytes a key, so that a script that types millions of keys at once costs little memory.
  struct Stored {
    char characters[2];
    std::uint8_t length;
  };
  std::deque<Stored> buffer_;
};

}  // namespace vk
