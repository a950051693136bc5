// The keys a front end has decoded and the program has not read yet, held as
// the PC's keyboard buffer holds them: at most 15, and a key typed into a
// full buffer is lost.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace rooster::platform {

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer was full and the key was dropped.
  bool Push(std::string key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
    return true;
  }
  std::optional<std::string> Pop() {
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace rooster::platform
