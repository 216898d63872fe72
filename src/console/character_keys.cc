/*
 * Turns one Unicode character into a PC key by trying looser and looser matches; DEL comes before
 * the ASCII test, which would keep it as 127.
 */
#include "console/character_keys.h"

#include "console/cp437.h"

namespace zobira {

std::optional<Key> key_for_character(char32_t ch) {
  if (ch == 0) return std::nullopt;
  if (ch == kDelete) return Key{kBackspace, 0};
  if (ch < 0x80) return Key{static_cast<uint8_t>(ch), 0};
  if (const auto byte = cp437_from_unicode(ch)) return Key{*byte, 0};
  if (const auto byte = cp437_from_unicode(small_letter(ch))) return Key{*byte, 0};
  return kRefusedCharacter;
}

}  // namespace zobira
