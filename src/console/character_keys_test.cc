#include "console/character_keys.h"

#include <gtest/gtest.h>

namespace zobira {
namespace {

TEST(CharacterKeysTest, CharactersBecomePcKeys) {
  struct Case {
    char32_t ch;
    std::optional<Key> key;
  } cases[] = {
      {U'a', Key{97, 0}},
      {U'\r', Key{13, 0}},
      {U'\x1b', Key{27, 0}},
      {U'\x03', Key{3, 0}},
      {U'\x08', Key{8, 0}},
      {U'\x7f', Key{8, 0}},
      {U'é', Key{0x82, 0}},
      {U'ÿ', Key{0x98, 0}},
      {U'\u00A0', Key{0xFF, 0}},
      {U'\0', std::nullopt},
      // Capitals: as they are where code page 437 has them, otherwise as
      // their small letter; a character with neither is refused.
      {U'É', Key{0x90, 0}},
      {U'Ñ', Key{0xA5, 0}},
      {U'Í', Key{0xA1, 0}},
      {U'Ú', Key{0xA3, 0}},
      {U'Á', Key{0xA0, 0}},
      {U'Ó', Key{0xA2, 0}},
      {U'Ł', kRefusedCharacter},
      {U'ł', kRefusedCharacter},
      {U'€', kRefusedCharacter},
      {U'☺', kRefusedCharacter},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.key, key_for_character(c.ch)) << "U+" << std::hex << static_cast<uint32_t>(c.ch);
  }
}

}  // namespace
}  // namespace zobira
