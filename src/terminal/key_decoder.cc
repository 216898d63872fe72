#include "terminal/key_decoder.h"

#include <algorithm>

#include "console/character_keys.h"
#include "console/modified_keys.h"

namespace zobira {
namespace {

constexpr Key kNoKey{0, scan::kNone};
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

bool is_final(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// Up to two numeric parameters of a sequence, 0 where one is left out.
struct Parameters {
  unsigned first = 0;
  unsigned second = 0;
  unsigned count = 0;
  bool valid = true;
};

Parameters parse_parameters(std::string_view text) {
  Parameters parameters;
  if (text.empty()) return parameters;
  unsigned* value = &parameters.first;
  parameters.count = 1;
  for (const char c : text) {
    if (c == ';' && parameters.count == 1) {
      value = &parameters.second;
      parameters.count = 2;
    } else if (c >= '0' && c <= '9' && *value < 1000) {
      *value = *value * 10 + static_cast<unsigned>(c - '0');
    } else {
      parameters.valid = false;
    }
  }
  return parameters;
}

// The modifier bits of xterm's modifier parameter.
unsigned modifiers_of(unsigned parameter) { return parameter > 1 ? parameter - 1 : 0; }

struct Final {
  char letter;
  PcKey key;
  unsigned modifiers;  // held by the key whatever the parameters say
};

// Finals that name a key after CSI (ESC [).
constexpr Final kCsiFinals[] = {
    {'A', PcKey::kUp, 0},
    {'B', PcKey::kDown, 0},
    {'C', PcKey::kRight, 0},
    {'D', PcKey::kLeft, 0},
    {'E', PcKey::kCentre, 0},
    {'F', PcKey::kEnd, 0},
    {'G', PcKey::kCentre, 0},
    {'H', PcKey::kHome, 0},
    {'P', PcKey::kF1, 0},
    {'Q', function_key(2), 0},
    {'R', function_key(3), 0},
    {'S', function_key(4), 0},
    {'Z', PcKey::kTab, modifier::kShift},
    // rxvt's Shift with the cursor keys
    {'a', PcKey::kUp, modifier::kShift},
    {'b', PcKey::kDown, modifier::kShift},
    {'c', PcKey::kRight, modifier::kShift},
    {'d', PcKey::kLeft, modifier::kShift},
};

// Finals that name a key after SS3 (ESC O): the application cursor keys
// and keypad.
constexpr Final kSs3Finals[] = {
    {'A', PcKey::kUp, 0},
    {'B', PcKey::kDown, 0},
    {'C', PcKey::kRight, 0},
    {'D', PcKey::kLeft, 0},
    {'E', PcKey::kCentre, 0},
    {'F', PcKey::kEnd, 0},
    {'H', PcKey::kHome, 0},
    {'P', PcKey::kF1, 0},
    {'Q', function_key(2), 0},
    {'R', function_key(3), 0},
    {'S', function_key(4), 0},
    {'M', PcKey::kPadEnter, 0},
    {'I', PcKey::kTab, 0},
    {'X', PcKey::kPadEquals, 0},
    {'j', PcKey::kPadStar, 0},
    {'k', PcKey::kPadPlus, 0},
    {'l', PcKey::kPadComma, 0},
    {'m', PcKey::kPadMinus, 0},
    {'n', PcKey::kDelete, 0},
    {'o', PcKey::kPadSlash, 0},
    {'p', PcKey::kInsert, 0},
    {'q', PcKey::kEnd, 0},
    {'r', PcKey::kDown, 0},
    {'s', PcKey::kPageDown, 0},
    {'t', PcKey::kLeft, 0},
    {'u', PcKey::kCentre, 0},
    {'v', PcKey::kRight, 0},
    {'w', PcKey::kHome, 0},
    {'x', PcKey::kUp, 0},
    {'y', PcKey::kPageUp, 0},
    // rxvt's Ctrl with the cursor keys
    {'a', PcKey::kUp, modifier::kCtrl},
    {'b', PcKey::kDown, modifier::kCtrl},
    {'c', PcKey::kRight, modifier::kCtrl},
    {'d', PcKey::kLeft, modifier::kCtrl},
};

// The numbers of the "~" sequences (ESC [ n ~) of the VT220, xterm, rxvt
// and the linux console.
struct Numbered {
  unsigned number;
  PcKey key;
};

constexpr Numbered kNumbered[] = {
    {1, PcKey::kHome},     {2, PcKey::kInsert},    {3, PcKey::kDelete},    {4, PcKey::kEnd},
    {5, PcKey::kPageUp},   {6, PcKey::kPageDown},  {7, PcKey::kHome},      {8, PcKey::kEnd},
    {11, PcKey::kF1},      {12, function_key(2)},  {13, function_key(3)},  {14, function_key(4)},
    {15, function_key(5)}, {17, function_key(6)},  {18, function_key(7)},  {19, function_key(8)},
    {20, function_key(9)}, {21, function_key(10)}, {23, function_key(11)}, {24, PcKey::kF12},
};

// The modifiers that rxvt's other finals stand for, in place of "~".
unsigned rxvt_modifiers(char final) {
  switch (final) {
    case '$':
      return modifier::kShift;
    case '^':
      return modifier::kCtrl;
    default:  // '@'
      return modifier::kShift | modifier::kCtrl;
  }
}

Key numbered_key(const Parameters& parameters, char final, unsigned modifiers) {
  const bool tilde = final == '~';
  if (parameters.count == 0 || (!tilde && parameters.count > 1)) return kNoKey;
  modifiers |= tilde ? modifiers_of(parameters.second) : rxvt_modifiers(final);
  for (const Numbered& entry : kNumbered) {
    if (entry.number == parameters.first) return pc_key(entry.key, modifiers);
  }
  return kNoKey;
}

// A key named by its final letter: ESC [ 1 ; m X, or ESC O m X.
Key lettered_key(std::span<const Final> finals, const Parameters& parameters, char final,
                 unsigned modifiers, bool ss3) {
  unsigned modifier_parameter = parameters.second;
  if (parameters.count == 1 && ss3) {
    modifier_parameter = parameters.first;  // old xterm: ESC O 2 P
  } else if (parameters.first > 1) {
    return kNoKey;
  }
  for (const Final& entry : finals) {
    if (entry.letter == final) {
      return pc_key(entry.key, modifiers | entry.modifiers | modifiers_of(modifier_parameter));
    }
  }
  return kNoKey;
}

// ESC [ [ A to E: the linux console's F1 to F5.
Key linux_function_key(char letter, unsigned modifiers) {
  if (letter < 'A' || letter > 'E') return kNoKey;
  return pc_key(function_key(letter - 'A' + 1), modifiers);
}

}  // namespace

KeyTable::KeyTable(std::span<const KeyString> strings) {
  for (const KeyString& string : strings) {
    if (string.bytes.size() >= 2 && string.bytes.size() <= KeyDecoder::kLongest &&
        string.bytes[0] == kEscape) {
      strings_.emplace_back(std::string(string.bytes), string.key);
    }
  }
  // The first of two strings with the same bytes wins.
  std::stable_sort(strings_.begin(), strings_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  strings_.erase(std::unique(strings_.begin(), strings_.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 strings_.end());
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    std::mbstate_t state{};
    wchar_t ch = 0;
    const size_t length = std::mbrtowc(&ch, &c, 1, &state);
    single_[byte] = length == static_cast<size_t>(-2)   ? kBegins
                    : length == static_cast<size_t>(-1) ? kInvalid
                                                        : static_cast<uint32_t>(ch);
  }
}

const Key* KeyTable::find(std::string_view bytes) const {
  const auto it = std::lower_bound(
      strings_.begin(), strings_.end(), bytes,
      [](const auto& entry, std::string_view b) { return std::string_view(entry.first) < b; });
  return it != strings_.end() && it->first == bytes ? &it->second : nullptr;
}

Keys KeyDecoder::take(uint8_t byte) {
  if (typed_ahead_ > 0) {
    --typed_ahead_;
    if (byte == kLineFeed) byte = kEnter;
  }
  Keys keys;
  if (paste_ && pasted_++ == kPasteLimit) keys = end_paste();
  // A byte that cannot go on with what is held has that decided first, and
  // is then read again.
  while (!take_one(byte, keys)) {
  }
  return keys;
}

Keys KeyDecoder::flush_pending() {
  Keys keys;
  if (state_ != State::kGround) {
    cut(keys);
  } else if (matched_ > 0) {
    release_mark(keys);
  }
  drop_character();
  return keys;
}

Keys KeyDecoder::end_paste() {
  Keys keys = flush_pending();
  paste_ = false;
  pasted_ = 0;
  return keys;
}

std::string KeyDecoder::state() const {
  const uint8_t flags[] = {
      static_cast<uint8_t>(state_), alt_, paste_, matched_, mouse_left_, overlong_, partial_};
  std::string bytes(reinterpret_cast<const char*>(flags), sizeof flags);
  bytes.append(reinterpret_cast<const char*>(&typed_ahead_), sizeof typed_ahead_);
  // The character being decoded, only while one is: mbrtowc leaves what it
  // likes in a state it has finished with.
  if (partial_) bytes.append(reinterpret_cast<const char*>(&mb_), sizeof mb_);
  if (paste_) bytes.append(reinterpret_cast<const char*>(&pasted_), sizeof pasted_);
  return bytes.append(held());
}

bool KeyDecoder::take_one(uint8_t byte, Keys& keys) {
  switch (state_) {
    case State::kGround:
      return paste_ ? take_paste(byte, keys) : take_text(byte, keys);
    case State::kEscape:
      return take_escape(byte, keys);
    case State::kEscapeChar:
      return take_escape_char(byte, keys);
    case State::kMouse:
      return take_mouse(byte, keys);
    default:
      return take_sequence(byte, keys);
  }
}

// A character, or the ESC that begins a sequence.
bool KeyDecoder::take_text(uint8_t byte, Keys& keys) {
  if (!partial_) {
    const uint32_t single = table_->single(byte);
    if (single == kEscape && !paste_) {
      state_ = State::kEscape;
      keep(byte);
      return true;
    }
    if (single == KeyTable::kInvalid) return true;
    if (single != KeyTable::kBegins) {
      emit_character(static_cast<wchar_t>(single), keys);
      return true;
    }
  }
  wchar_t ch = 0;
  switch (decode(byte, ch)) {
    case Decoded::kCharacter:
      emit_character(ch, keys);
      return true;
    case Decoded::kRetry:
      return false;
    default:
      return true;
  }
}

// Pasted text: characters, ESC among them, up to the closing mark or the
// limit of a paste's bytes.
bool KeyDecoder::take_paste(uint8_t byte, Keys& keys) {
  if (!partial_) {
    if (byte == static_cast<uint8_t>(kPasteEnd[matched_])) {
      if (++matched_ == kPasteEnd.size()) {
        matched_ = 0;
        paste_ = false;
        pasted_ = 0;
        keys.push(kNoKey);
      }
      return true;
    }
    if (matched_ > 0) {
      release_mark(keys);
      return false;
    }
  }
  return take_text(byte, keys);
}

bool KeyDecoder::take_escape(uint8_t byte, Keys& keys) {
  if (byte == '[' || byte == 'O') {
    keep(byte);
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    return true;
  }
  if (alt_) {  // ESC ESC and a key that is no sequence: two Esc keys, then that key
    cut(keys);
    return false;
  }
  if (byte == kEscape) {
    keep(byte);
    alt_ = true;
    return true;
  }
  if (byte < 0x80) {
    keep(byte);
    finish(keys);
    return true;
  }
  // A character beyond ASCII after ESC: Alt with a key the PC lacks, once
  // the character is whole.
  const uint32_t single = table_->single(byte);
  if (single == KeyTable::kInvalid) {
    cut(keys);
    return false;
  }
  if (single != KeyTable::kBegins) {
    keys.push(kNoKey);
    reset();
    return true;
  }
  wchar_t ch = 0;
  decode(byte, ch);
  state_ = State::kEscapeChar;
  return true;
}

bool KeyDecoder::take_escape_char(uint8_t byte, Keys& keys) {
  wchar_t ch = 0;
  switch (decode(byte, ch)) {
    case Decoded::kMore:
      return true;
    case Decoded::kCharacter:
      keys.push(kNoKey);
      reset();
      return true;
    default:  // the character was cut: the ESC stands alone
      cut(keys);
      return false;
  }
}

// The parameters and final of a CSI or SS3 sequence, or the letter after
// ESC [ [.
bool KeyDecoder::take_sequence(uint8_t byte, Keys& keys) {
  const bool introduced_only = length_ == (alt_ ? 3 : 2);
  if (state_ == State::kCsi && introduced_only && (byte == '[' || byte == 'M')) {
    keep(byte);
    state_ = byte == '[' ? State::kLinuxFunction : State::kMouse;
    mouse_left_ = 3;
    return true;
  }
  if (is_final(byte) || (state_ == State::kCsi && byte == '$')) {
    keep(byte);
    finish(keys);
    return true;
  }
  const uint8_t lowest = state_ == State::kCsi ? 0x20 : 0x30;
  if (state_ != State::kLinuxFunction && byte >= lowest && byte <= 0x3F) {
    keep(byte);
    return true;
  }
  cut(keys);
  return false;
}

// The three bytes of a mouse report, whatever they are.
bool KeyDecoder::take_mouse(uint8_t byte, Keys& keys) {
  keep(byte);
  if (--mouse_left_ == 0) {
    keys.push(kNoKey);
    reset();
  }
  return true;
}

KeyDecoder::Decoded KeyDecoder::decode(uint8_t byte, wchar_t& ch) {
  const char c = static_cast<char>(byte);
  const size_t length = std::mbrtowc(&ch, &c, 1, &mb_);
  if (length == static_cast<size_t>(-2)) {
    partial_ = true;
    return Decoded::kMore;
  }
  const bool was_partial = partial_;
  partial_ = false;
  if (length != static_cast<size_t>(-1)) return Decoded::kCharacter;
  mb_ = {};
  return was_partial ? Decoded::kRetry : Decoded::kDropped;
}

void KeyDecoder::drop_character() {
  partial_ = false;
  mb_ = {};
}

void KeyDecoder::emit_character(wchar_t ch, Keys& keys) const {
  if (ch == 0) {
    keys.push(Key{0, scan::kCtrlAt});
  } else if (const auto key = key_for_character(static_cast<char32_t>(ch))) {
    keys.push(*key);
  }
}

void KeyDecoder::keep(uint8_t byte) {
  if (length_ < kLongest) {
    held_[length_++] = byte;
  } else {
    overlong_ = true;
  }
}

void KeyDecoder::reset() {
  state_ = State::kGround;
  length_ = 0;
  overlong_ = false;
  alt_ = false;
  mouse_left_ = 0;
}

std::string_view KeyDecoder::held() const {
  return {reinterpret_cast<const char*>(held_.data()), length_};
}

// A whole sequence: the terminal's own string if it is one, else what the
// grammar says.
void KeyDecoder::finish(Keys& keys) {
  if (!overlong_ && !alt_ && held() == kPasteStart) paste_ = true;
  keys.push(sequence_key());
  reset();
}

Key KeyDecoder::sequence_key() const {
  if (overlong_) return kNoKey;
  if (const Key* key = table_->find(held())) return *key;
  if (alt_) {
    if (const Key* key = table_->find(held().substr(1))) return with_alt(*key);
  }
  const std::string_view body = held().substr(alt_ ? 2 : 1);
  const unsigned modifiers = alt_ ? modifier::kAlt : 0;
  const char final = body.back();
  if (body.size() == 1) return alt_key(static_cast<uint8_t>(final));
  if (state_ == State::kLinuxFunction) return linux_function_key(final, modifiers);
  const Parameters parameters = parse_parameters(body.substr(1, body.size() - 2));
  if (!parameters.valid) return kNoKey;
  if (state_ == State::kSs3) return lettered_key(kSs3Finals, parameters, final, modifiers, true);
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    return numbered_key(parameters, final, modifiers);
  }
  return lettered_key(kCsiFinals, parameters, final, modifiers, false);
}

// A sequence cut short, by a timeout or by a byte that cannot go on with it.
// ESC ESC that no sequence follows is Esc pressed twice.
void KeyDecoder::cut(Keys& keys) {
  const Key key = cut_key();
  keys.push(key);
  if (state_ == State::kEscape && alt_ && length_ == 2 && !table_->find(held())) keys.push(key);
  reset();
  drop_character();
}

Key KeyDecoder::cut_key() const {
  if (!overlong_) {
    if (const Key* key = table_->find(held())) return *key;
  }
  if (state_ == State::kEscape || state_ == State::kEscapeChar) return Key{kEscape, 0};
  // ESC [ or ESC O alone is Alt with that key.
  if (!alt_ && length_ == 2) return alt_key(held_[1]);
  return kNoKey;
}

void KeyDecoder::release_mark(Keys& keys) {
  for (size_t i = 0; i < matched_; ++i) emit_character(kPasteEnd[i], keys);
  matched_ = 0;
}

}  // namespace zobira
