// Turns the bytes a terminal sends into PC keys: characters in the locale's
// encoding, and the escape sequences of the terminals people use (ESC
// before a key for Alt, CSI and SS3 sequences with xterm's modifiers, the
// "~" sequences of the VT220, rxvt and the linux console, the application
// cursor keys and keypad) and the terminal's own key strings. Every key
// press becomes exactly one key; a sequence with no PC code becomes one
// extended key with scan::kNone.
#ifndef ZOBIRA_TERMINAL_KEY_DECODER_H_
#define ZOBIRA_TERMINAL_KEY_DECODER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_codes.h"

namespace zobira {

// One key string of the terminal (from terminfo) and the key it stands for.
struct KeyString {
  std::string_view bytes;
  Key key;
};

// What the bytes from one terminal mean: the characters of the locale that
// is current when the table is made, and the terminal's own key strings.
// Only strings that begin with ESC count; any other byte is a character.
// Decoders share a table; it must outlive them, and they must run under
// the same locale.
class KeyTable {
 public:
  explicit KeyTable(std::span<const KeyString> strings = {});

  // The key of the terminal's string that is exactly `bytes`, if any.
  const Key* find(std::string_view bytes) const;

  // What `byte` is on its own, with no character begun.
  enum : uint32_t { kBegins = 0xFFFFFFFE, kInvalid = 0xFFFFFFFF };
  uint32_t single(uint8_t byte) const { return single_[byte]; }

 private:
  std::vector<std::pair<std::string, Key>> strings_;  // sorted by bytes
  std::array<uint32_t, 256> single_{};                // a character, kBegins or kInvalid
};

// The keys that one byte, or a timeout, completes: few enough to need no
// allocation.
class Keys {
 public:
  static constexpr size_t kCapacity = 8;
  const Key* begin() const { return keys_.data(); }
  const Key* end() const { return keys_.data() + count_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void push(Key key) { keys_[count_++] = key; }

 private:
  std::array<Key, kCapacity> keys_;
  uint8_t count_ = 0;
};

// The decoder of one terminal's input. It keeps no clock: when no byte has
// come for the ESC delay while pending() is true, the caller calls
// flush_pending(), which decides a lone ESC, a sequence cut short or a
// character cut short; when no byte has come for a longer quiet time while
// in_paste() is true, it calls end_paste(), as a paste comes in one piece
// and its closing mark may never come. A small value that can be copied.
class KeyDecoder {
 public:
  // The longest sequence kept; a longer one is read to its end as one key
  // with scan::kNone.
  static constexpr size_t kLongest = 64;
  // The most bytes a bracketed paste takes; the bytes after them are keys
  // again, closing mark or not.
  static constexpr uint32_t kPasteLimit = 64 * 1024;

  // `table` must outlive the decoder.
  explicit KeyDecoder(const KeyTable& table) : table_(&table) {}

  // The next `count` bytes fed were typed before the program had the
  // terminal, when the terminal's line discipline turned Enter into a line
  // feed: a line feed among them is Enter.
  void typed_ahead(size_t count) { typed_ahead_ = count; }

  // Takes the next byte from the terminal.
  Keys take(uint8_t byte);

  // Takes `bytes` and hands each key they complete to `out`.
  template <typename Out>
  void feed(std::string_view bytes, Out&& out) {
    for (const char byte : bytes) {
      for (const Key key : take(static_cast<uint8_t>(byte))) out(key);
    }
  }

  // Whether bytes are held that the next byte may complete.
  bool pending() const { return state_ != State::kGround || partial_ || matched_ != 0; }

  // Decides what is held, as no more bytes came for it.
  Keys flush_pending();

  // Whether a bracketed paste has begun and not ended.
  bool in_paste() const { return paste_; }
  // Ends a paste whose closing mark has not come: what is held is decided
  // as flush_pending() does, and the bytes that follow are keys again.
  Keys end_paste();

  // Everything the decoder holds, as bytes: two decoders of one table whose
  // states are equal give the same keys for the same bytes from then on.
  std::string state() const;

 private:
  enum class State : uint8_t {
    kGround,         // between keys (in a paste: between its characters)
    kEscape,         // after ESC, or after ESC ESC when alt_
    kEscapeChar,     // after ESC and the first bytes of a non-ASCII character
    kCsi,            // ESC [ and its parameters so far
    kSs3,            // ESC O and its parameters so far
    kLinuxFunction,  // ESC [ [, before the letter of F1 to F5
    kMouse,          // ESC [ M, before the report's three bytes
  };

  // What a byte did to the character being decoded.
  enum class Decoded : uint8_t { kMore, kCharacter, kDropped, kRetry };

  bool take_one(uint8_t byte, Keys& keys);
  bool take_text(uint8_t byte, Keys& keys);
  bool take_paste(uint8_t byte, Keys& keys);
  bool take_escape(uint8_t byte, Keys& keys);
  bool take_escape_char(uint8_t byte, Keys& keys);
  bool take_sequence(uint8_t byte, Keys& keys);
  bool take_mouse(uint8_t byte, Keys& keys);
  Decoded decode(uint8_t byte, wchar_t& ch);
  void drop_character();
  void emit_character(wchar_t ch, Keys& keys) const;
  void keep(uint8_t byte);
  void reset();
  std::string_view held() const;
  void finish(Keys& keys);
  Key sequence_key() const;
  void cut(Keys& keys);
  Key cut_key() const;
  void release_mark(Keys& keys);

  const KeyTable* table_;
  std::array<uint8_t, kLongest> held_;  // the sequence so far, ESC first
  uint8_t length_ = 0;
  bool overlong_ = false;
  State state_ = State::kGround;
  bool alt_ = false;        // ESC ESC began the sequence
  bool paste_ = false;      // between the marks of a bracketed paste
  uint8_t matched_ = 0;     // bytes of a paste's closing mark seen so far
  uint32_t pasted_ = 0;     // bytes of the paste so far
  uint8_t mouse_left_ = 0;  // bytes of a mouse report still to come
  bool partial_ = false;    // bytes of a character are held in mb_
  std::mbstate_t mb_{};
  size_t typed_ahead_ = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_TERMINAL_KEY_DECODER_H_
