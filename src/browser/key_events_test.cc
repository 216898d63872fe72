/*
 * Checks how browser key events turn into PC keys: a table of key presses goes through page_key,
 * and a few single characters go through typed_key. A row holds the four values of one event and
 * the whole PageKey expected, so it checks both who gets the key and which code and scan it
 * carries. Rows share no state and can stand in any order.
 */
#include "browser/key_events.h"

#include <gtest/gtest.h>

namespace zobira {
namespace {

// Equal to a default PageKey, which page_key returns as `{}`; the comparison covers both fields,
// so a key left to the browser must carry no key at all.
constexpr PageKey kBrowsers{false, std::nullopt};
// A refused character still counts as taken, so the browser does not act on it and Console::getch
// can ring the bell for it.
constexpr PageKey kRefused{true, kRefusedCharacter};
// Takes ints so that a row can give a character literal or a code page byte such as 0x82. An
// extended key has code 0 and its scan code, so key(0, 75) is Left arrow.
constexpr PageKey key(int code, int scan = 0) {
  return {true, Key{static_cast<uint8_t>(code), static_cast<uint8_t>(scan)}};
}

TEST(KeyEventsTest, KeyPressesBecomePcKeysOrStayTheBrowsers) {
  struct Case {
    const char* key;
    // Must be 0 for a named key: page_key handles any other value as a character before it looks
    // at the key's name.
    char32_t character;
    // Decides the result when Alt is held alone: "å" on KeyA counts as 'a' and gives scan 30.
    const char* code;
    unsigned modifiers;
    PageKey expected;
  } cases[] = {
      {"j", U'j', "KeyJ", 0, key('j')},
      {"J", U'J', "KeyJ", kShift, key('J')},
      {"é", U'é', "Digit2", 0, key(0x82)},
      {"€", U'€', "KeyE", kAltGraph, kRefused},
      {"Í", U'Í', "KeyI", kShift, key(0xA1)},       // a capital code page 437 lacks as its í
      {"@", U'@', "KeyQ", kCtrl | kAlt, key('@')},  // AltGr as Ctrl+Alt
      {"Enter", 0, "Enter", 0, key(13)},
      {"Enter", 0, "NumpadEnter", kShift, key(13)},
      {"Backspace", 0, "Backspace", 0, key(8)},
      {"Escape", 0, "Escape", 0, key(27)},
      {"Tab", 0, "Tab", 0, key(9)},
      {"Tab", 0, "Tab", kShift, key(0, 15)},
      {"ArrowLeft", 0, "ArrowLeft", 0, key(0, 75)},
      {"ArrowLeft", 0, "ArrowLeft", kCtrl, key(0, 115)},
      {"ArrowUp", 0, "ArrowUp", kShift, key(0, 72)},
      {"PageDown", 0, "Numpad3", 0, key(0, 81)},
      {"Clear", 0, "Numpad5", 0, key(0, 76)},
      {"F1", 0, "F1", kShift, key(0, 84)},
      {"F10", 0, "F10", 0, key(0, 68)},
      {"F12", 0, "F12", kAlt, key(0, 140)},
      {"x", U'x', "KeyX", kAlt, key(0, 45)},
      {"]", U']', "BracketRight", kAlt, key(0, 27)},
      {"å", U'å', "KeyA", kAlt, key(0, 30)},  // Alt+A on a Mac layout
      {"!", U'!', "Digit1", kAlt | kShift, key(0, 120)},
      {"Escape", 0, "Escape", kAlt, key(0, 1)},
      {"ArrowLeft", 0, "ArrowLeft", kCtrl | kAlt, key(0, 0)},
      // Ctrl with a letter is its control character, as on a terminal: by
      // the key's letter, or its place where the layout has none there.
      {"c", U'c', "KeyC", kCtrl, key(3)},
      {"a", U'a', "KeyA", kCtrl, key(1)},
      {"g", U'g', "KeyG", kCtrl, key(7)},
      {"z", U'z', "KeyZ", kCtrl, key(26)},
      {"q", U'q', "KeyA", kCtrl, key(17)},  // AZERTY
      {"с", U'с', "KeyC", kCtrl, key(3)},   // Cyrillic es
      {"[", U'[', "BracketLeft", kCtrl, key(27)},
      {"\\", U'\\', "Backslash", kCtrl, key(28)},
      {"]", U']', "BracketRight", kCtrl, key(29)},
      {" ", U' ', "Space", kCtrl, key(0, 3)},
      // The browser's: reload, zoom, copy, full screen, tools, and keys
      // that only begin a character.
      {"r", U'r', "KeyR", kCtrl, kBrowsers},
      {"n", U'n', "KeyN", kCtrl, kBrowsers},
      {"t", U't', "KeyT", kCtrl, kBrowsers},
      {"w", U'w', "KeyW", kCtrl, kBrowsers},
      {"p", U'p', "KeyP", kCtrl, kBrowsers},
      {"v", U'v', "KeyV", kCtrl, kBrowsers},
      {"m", U'm', "KeyM", kCtrl, kBrowsers},  // the page's focus toggle
      {"A", U'A', "KeyA", kCtrl | kShift, kBrowsers},
      {"i", U'i', "KeyI", kCtrl | kShift, kBrowsers},
      {"-", U'-', "Minus", kCtrl, kBrowsers},
      {"1", U'1', "Digit1", kCtrl, kBrowsers},
      {"+", U'+', "Equal", kCtrl | kShift, kBrowsers},
      {"0", U'0', "Digit0", kCtrl, kBrowsers},
      {"c", U'c', "KeyC", kMeta, kBrowsers},
      {"F5", 0, "F5", 0, kBrowsers},
      {"F11", 0, "F11", 0, kBrowsers},
      {"F12", 0, "F12", 0, kBrowsers},
      {"Dead", 0, "BracketLeft", 0, kBrowsers},
      {"Shift", 0, "ShiftLeft", kShift, kBrowsers},
      {"Unidentified", 0, "", 0, kBrowsers},
  };
  for (const Case& c : cases) {
    // A failed row does not stop the loop, so the message has to tell which row it was.
    EXPECT_EQ(c.expected, page_key(c.key, c.character, c.code, c.modifiers))
        << c.key << " " << c.code << " modifiers " << c.modifiers;
  }
}

TEST(KeyEventsTest, TypedTextGivesCodePage437Bytes) {
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Key{'a', 0}), typed_key(U'a'));
  EXPECT_EQ((Key{0xA4, 0}), typed_key(U'ñ'));
  // Code page 437 has no Ú, so the key is the byte of ú, 0xA3.
  EXPECT_EQ((Key{0xA3, 0}), typed_key(U'Ú'));
  EXPECT_EQ(kRefusedCharacter, typed_key(U'€'));
}

}  // namespace
}  // namespace zobira
