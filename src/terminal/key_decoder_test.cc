#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "key_printing.h"
#include "scoped_locale.h"

namespace zobira {

namespace {

constexpr Key ext(uint8_t scan) { return Key{0, scan}; }
constexpr Key ch(uint8_t code) { return Key{code, 0}; }
constexpr Key kNoKey = ext(scan::kNone);

// A decoder in a UTF-8 locale, with helpers that read like typing.
class KeyDecoderTest : public testing::Test {
 protected:
  explicit KeyDecoderTest(std::vector<KeyString> strings = {}, const char* locale = "C.UTF-8")
      : locale_(locale), table_(strings), decoder_(table_) {}

  // The keys that `bytes`, arriving at once, complete.
  std::vector<Key> type(std::string_view bytes) {
    std::vector<Key> keys;
    decoder_.feed(bytes, [&keys](Key key) { keys.push_back(key); });
    return keys;
  }
  // The keys that the bytes complete, and then a pause of the ESC delay.
  std::vector<Key> type_and_wait(std::string_view bytes) {
    std::vector<Key> keys = type(bytes);
    for (const Key key : decoder_.flush_pending()) keys.push_back(key);
    return keys;
  }

  ScopedLocale locale_;
  KeyTable table_;
  KeyDecoder decoder_;
};

struct Case {
  std::string bytes;
  std::vector<Key> keys;
};

// Each case alone, then a pause, on a fresh decoder.
#define EXPECT_CASES(cases)                                                       \
  for (const Case& c : cases) {                                                   \
    KeyDecoder fresh(table_);                                                     \
    decoder_ = fresh;                                                             \
    EXPECT_EQ(c.keys, type_and_wait(c.bytes)) << testing::PrintToString(c.bytes); \
  }

struct ScanCase {
  std::string bytes;
  uint8_t scan;
};

// Every modified key of the enhanced keyboard, as xterm and its followers
// send it, with its scan code.
TEST_F(KeyDecoderTest, ModifiedKeysGiveTheEnhancedKeyboardsScanCodes) {
  // Alt with a character key: ESC, then the key's character.
  const struct {
    char key;
    uint8_t scan;
  } alt_cases[] = {
      {'q', 16},  {'w', 17},  {'e', 18},  {'r', 19},  {'t', 20},  {'y', 21},  {'u', 22},
      {'i', 23},  {'o', 24},  {'p', 25},  {'a', 30},  {'s', 31},  {'d', 32},  {'f', 33},
      {'g', 34},  {'h', 35},  {'j', 36},  {'k', 37},  {'l', 38},  {'z', 44},  {'x', 45},
      {'c', 46},  {'v', 47},  {'b', 48},  {'n', 49},  {'m', 50},  {'1', 120}, {'2', 121},
      {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128},
      {'0', 129}, {'-', 130}, {'=', 131}, {'[', 26},  {']', 27},  {';', 39},  {'\'', 40},
      {'`', 41},  {'\\', 43}, {',', 51},  {'.', 52},  {'/', 53},
  };
  for (const auto& c : alt_cases) {
    decoder_ = KeyDecoder(table_);
    EXPECT_EQ(std::vector<Key>{ext(c.scan)}, type_and_wait(std::string("\x1b") + c.key))
        << "Alt+" << c.key;
  }
  const ScanCase cases[] = {
      {"\x1b\x7f", 14},    {"\x1b\x08", 14},    {"\x1b\r", 28},      {"\x1b[Z", 15},
      {"\x1b[1;5D", 115},  {"\x1b[1;5C", 116},  {"\x1b[1;5F", 117},  {"\x1b[6;5~", 118},
      {"\x1b[1;5H", 119},  {"\x1b[5;5~", 132},  {"\x1b[1;5A", 141},  {"\x1b[1;5B", 145},
      {"\x1b[2;5~", 146},  {"\x1b[3;5~", 147},  {"\x1b[1;3H", 151},  {"\x1b[1;3A", 152},
      {"\x1b[5;3~", 153},  {"\x1b[1;3D", 155},  {"\x1b[1;3C", 157},  {"\x1b[1;3F", 159},
      {"\x1b[1;3B", 160},  {"\x1b[6;3~", 161},  {"\x1b[2;3~", 162},  {"\x1b[3;3~", 163},
      {"\x1bOu", 76},      {"\x1b[E", 76},      {"\x1bOE", 76},      {"\x1b[1;2A", 72},
      {"\x1b[1;2B", 80},   {"\x1b[1;2C", 77},   {"\x1b[1;2D", 75},   {"\x1b[1;2H", 71},
      {"\x1b[1;2F", 79},   {"\x1b[5;2~", 73},   {"\x1b[6;2~", 81},   {"\x1b[2;2~", 82},
      {"\x1b[3;2~", 83},   {"\x1b[23;2~", 135}, {"\x1b[24;2~", 136}, {"\x1b[23;5~", 137},
      {"\x1b[24;5~", 138}, {"\x1b[23;3~", 139}, {"\x1b[24;3~", 140},
  };
  for (const ScanCase& c : cases) {
    decoder_ = KeyDecoder(table_);
    EXPECT_EQ(std::vector<Key>{ext(c.scan)}, type_and_wait(c.bytes))
        << testing::PrintToString(c.bytes);
  }
  // Alt+Shift+letter is Alt+letter, and so is Alt with a shifted character
  // the key of its unshifted one.
  const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
  for (const char letter : letters) {
    const std::string lower = std::string("\x1b") + letter;
    const std::string upper = std::string("\x1b") + static_cast<char>(letter - 'a' + 'A');
    EXPECT_EQ(type_and_wait(lower), type_and_wait(upper)) << upper;
  }
  EXPECT_EQ(type_and_wait("\x1b"
                          "1"),
            type_and_wait("\x1b!"));
  EXPECT_EQ(type_and_wait("\x1b]"), type_and_wait("\x1b}"));
  EXPECT_EQ(type_and_wait("\x1b/"), type_and_wait("\x1b?"));
}

// F1 to F10 with Shift, Ctrl and Alt: 84, 94 and 104 onwards.
TEST_F(KeyDecoderTest, ModifiedFunctionKeysCountUpFromTheirFirst) {
  const std::string xterm_keys[] = {"1;@P",  "1;@Q",  "1;@R",  "1;@S",  "15;@~",
                                    "17;@~", "18;@~", "19;@~", "20;@~", "21;@~"};
  const struct {
    char modifier;
    uint8_t first;
  } modifiers[] = {{'2', 84}, {'5', 94}, {'3', 104}, {'6', 94}, {'4', 104}};
  for (const auto& m : modifiers) {
    for (int i = 0; i < 10; ++i) {
      std::string bytes = "\x1b[" + xterm_keys[i];
      bytes[bytes.find('@')] = m.modifier;
      EXPECT_EQ(std::vector<Key>{ext(static_cast<uint8_t>(m.first + i))}, type_and_wait(bytes))
          << testing::PrintToString(bytes);
    }
  }
}

// The sequences of the terminals people use, each with its key.
TEST_F(KeyDecoderTest, TerminalsSequencesGiveTheirKeys) {
  const Case cases[] = {
      // Cursor keys, normal and application mode; xterm, VT220 and rxvt
      // Home and End.
      {"\x1b[A", {ext(72)}},
      {"\x1bOB", {ext(80)}},
      {"\x1b[C", {ext(77)}},
      {"\x1bOD", {ext(75)}},
      {"\x1b[H", {ext(71)}},
      {"\x1bOF", {ext(79)}},
      {"\x1b[1~", {ext(71)}},
      {"\x1b[4~", {ext(79)}},
      {"\x1b[7~", {ext(71)}},
      {"\x1b[8~", {ext(79)}},
      {"\x1b[2~", {ext(82)}},
      {"\x1b[3~", {ext(83)}},
      {"\x1b[5~", {ext(73)}},
      {"\x1b[6~", {ext(81)}},
      // Function keys: xterm, rxvt and the linux console.
      {"\x1bOP", {ext(59)}},
      {"\x1bOS", {ext(62)}},
      {"\x1b[11~", {ext(59)}},
      {"\x1b[15~", {ext(63)}},
      {"\x1b[21~", {ext(68)}},
      {"\x1b[23~", {ext(133)}},
      {"\x1b[24~", {ext(134)}},
      {"\x1b[[A", {ext(59)}},
      {"\x1b[[E", {ext(63)}},
      // rxvt's modifiers: $ Shift, ^ Ctrl, @ Ctrl+Shift, lower-case cursor
      // letters, and ESC before a sequence for Alt.
      {"\x1b[2$", {ext(82)}},
      {"\x1b[11^", {ext(94)}},
      {"\x1b[23$", {ext(135)}},
      {"\x1b[24@", {ext(138)}},
      {"\x1b[a", {ext(72)}},
      {"\x1bOd", {ext(115)}},
      {"\x1b\x1b[A", {ext(152)}},
      {"\x1b\x1b[11~", {ext(104)}},
      {"\x1b\x1bOP", {ext(104)}},
      // Old xterm's modifier after SS3; Shift given way to Ctrl and Alt.
      {"\x1bO2P", {ext(84)}},
      {"\x1bO5A", {ext(141)}},
      {"\x1b[1;6D", {ext(115)}},
      {"\x1b[1;4A", {ext(152)}},
      {"\x1b[1;5E", {ext(143)}},
      {"\x1b[G", {ext(76)}},
      // The application keypad, NumLock off.
      {"\x1bOM", {ch(13)}},
      {"\x1bOj", {ch('*')}},
      {"\x1bOk", {ch('+')}},
      {"\x1bOm", {ch('-')}},
      {"\x1bOo", {ch('/')}},
      {"\x1bOl", {ch(',')}},
      {"\x1bOX", {ch('=')}},
      {"\x1bOn", {ext(83)}},
      {"\x1bOp", {ext(82)}},
      {"\x1bOq", {ext(79)}},
      {"\x1bOr", {ext(80)}},
      {"\x1bOs", {ext(81)}},
      {"\x1bOt", {ext(75)}},
      {"\x1bOv", {ext(77)}},
      {"\x1bOw", {ext(71)}},
      {"\x1bOx", {ext(72)}},
      {"\x1bOy", {ext(73)}},
      {"\x1bO5j", {ext(150)}},
      {"\x1bO3M", {ext(166)}},
      {"\x1bO5M", {ch(10)}},
      // Alt with the keys that have no Alt letter.
      {"\x1b\t", {ext(165)}},
      {"\x1b ", {ch(' ')}},
      {"\x1b\x01", {kNoKey}},
      {"\x1b\xc3\xa9", {kNoKey}},
  };
  EXPECT_CASES(cases);
}

// What has no PC code is one key with scan::kNone, and the key after it
// comes whole.
TEST_F(KeyDecoderTest, SequencesWithoutAPcCodeAreOneKey) {
  const std::string sequences[] = {
      "\x1b[M !!",
      "\x1b[M\x1b\x1b\x1b",
      "\x1b[M\xff\xc3\x80",
      "\x1b[<0;10;5M",
      "\x1b[<0;10;5m",
      "\x1b[32;10;5M",
      "\x1b[I",
      "\x1b[O",
      "\x1b[1;7D",
      "\x1b[1;9A",
      "\x1b[1;3E",
      "\x1b[27;5;9~",
      "\x1b[97;5u",
      "\x1b[25~",
      "\x1b[99~",
      "\x1b[2A",
      "\x1b[?1;2c",
      "\x1bOz",
      "\x1b[201~",
      "\x1b[1;5;7A",
      "\x1b[1:2A",
      "\x1b[[Z",
      "\x1b\x1b[1;5A",
      "\x1b[ q",
  };
  for (const std::string& sequence : sequences) {
    decoder_ = KeyDecoder(table_);
    EXPECT_EQ((std::vector<Key>{kNoKey, ch('x')}), type(sequence + "x"))
        << testing::PrintToString(sequence);
    EXPECT_FALSE(decoder_.pending());
  }
  const std::string overlong = "\x1b[" + std::string(200, '1') + ";";
  EXPECT_EQ((std::vector<Key>{kNoKey, ch('x')}), type(overlong + "Ax"));
  EXPECT_EQ((std::vector<Key>{kNoKey}), type_and_wait(overlong));
}

// A sequence is decided when no more bytes come for the ESC delay, or when a
// byte comes that cannot go on with it; that byte is then read afresh.
TEST_F(KeyDecoderTest, PausesAndForeignBytesDecideWhatIsHeld) {
  const Case cases[] = {
      {"\x1b", {ch(27)}},
      {"\x1bO", {ext(24)}},
      {"\x1b\x1b[", {kNoKey}},
      {"\x1b[1;5", {kNoKey}},
      {"\x1b[M!", {kNoKey}},
      {"\x1b[[", {kNoKey}},
      {"\x1b\xc3", {ch(27)}},
      {"\x1b\xff", {ch(27)}},
      // ESC ESC with no sequence after it is Esc pressed twice.
      {"\x1b\x1b", {ch(27), ch(27)}},
      {"\x1b\x1bx", {ch(27), ch(27), ch('x')}},
      {"\x1b\x1b\x1b", {ch(27), ch(27), ch(27)}},
      {"\x1b[1;5\x1b[A", {kNoKey, ext(72)}},
      {"\x1b[1\x7f", {kNoKey, ch(8)}},
      {"\x1b[\x7f", {ext(26), ch(8)}},
      {"\x1bO\xc3\xa9", {ext(24), ch(0x82)}},
      {"\x1b\xc3"
       "a",
       {ch(27), ch('a')}},
      {"\x1b[[\r", {kNoKey, ch(13)}},
  };
  EXPECT_CASES(cases);
  for (const std::string_view held : {"\x1b", "\x1b[", "\x1b[1;", "\x1b\x1b", "\xc3", "\xe2\x82"}) {
    decoder_ = KeyDecoder(table_);
    type(held);
    EXPECT_TRUE(decoder_.pending()) << testing::PrintToString(std::string(held));
  }
  for (const std::string_view whole : {"a", "\x1b[A", "\x1bx", "\xc3\xa9", "\xff"}) {
    decoder_ = KeyDecoder(table_);
    type(whole);
    EXPECT_FALSE(decoder_.pending()) << testing::PrintToString(std::string(whole));
  }
}

TEST_F(KeyDecoderTest, CharactersAreTheirCodePage437Bytes) {
  const Case cases[] = {
      {"a", {ch('a')}},
      {"~", {ch('~')}},
      {"\x7f", {ch(8)}},
      {"\x08", {ch(8)}},
      {"\r", {ch(13)}},
      {"\n", {ch(10)}},
      {"\t", {ch(9)}},
      {"\x03", {ch(3)}},
      {std::string(1, '\0'), {ext(3)}},
      {"\xc3\xa9", {ch(0x82)}},
      {"\xc3\xbf", {ch(0x98)}},
      {"\xe2\x82\xac", {kRefusedCharacter}},
      {"\xe2\x96\x88", {ch(0xDB)}},
  };
  EXPECT_CASES(cases);
}

// A byte that forms no character is dropped by itself; the rest are read.
TEST_F(KeyDecoderTest, InvalidBytesAreDroppedOneByOne) {
  const std::vector<Key> letters = {ch('a'), ch('b'), ch('c'), ch('d'),
                                    ch('e'), ch('f'), ch('g'), ch('h')};
  EXPECT_EQ(letters, type("ab\xff"
                          "cdefgh"));
  EXPECT_EQ((std::vector<Key>{ch('x')}), type(std::string(200, '\xff') + "x"));
  EXPECT_EQ((std::vector<Key>{ch('a')}), type("\xc3"
                                              "a"));
  EXPECT_EQ((std::vector<Key>{ch(0x82)}), type("\x80\xc3\xc3\xa9"));
  // A character cut short waits for its bytes, and is dropped at a pause.
  EXPECT_EQ(std::vector<Key>{}, type("\xc3"));
  EXPECT_EQ((std::vector<Key>{ch(0x82)}), type("\xa9"));
  EXPECT_EQ(std::vector<Key>{}, type_and_wait("\xe2\x96"));
  EXPECT_EQ((std::vector<Key>{ch('z')}), type("\x88z"));
}

class KeyDecoderCLocaleTest : public KeyDecoderTest {
 protected:
  KeyDecoderCLocaleTest() : KeyDecoderTest({}, "C") {}
};

TEST_F(KeyDecoderCLocaleTest, BytesBeyondAsciiAreNoCharacters) {
  EXPECT_EQ((std::vector<Key>{ch('a'), ch('b'), ch('c')}), type("a\xc3\xa9"
                                                                "b\x80\xff"
                                                                "c"));
  EXPECT_EQ((std::vector<Key>{ch(27)}), type_and_wait("\x1b\xe9"));
  EXPECT_EQ((std::vector<Key>{ext(72)}), type("\x1b[A"));
}

// Pasted text between the marks of a bracketed paste is its characters,
// ESC among them.
TEST_F(KeyDecoderTest, APasteIsItsCharacters) {
  EXPECT_EQ(
      (std::vector<Key>{kNoKey, ch('a'), ch(27), ch('['), ch('A'), ch(0x82), kNoKey, ext(72)}),
      type("\x1b[200~"
           "a\x1b[A\xc3\xa9"
           "\x1b[201~"
           "\x1b[A"));
  EXPECT_EQ((std::vector<Key>{kNoKey, ch(27), ch('['), ch('2'), ch('0'), ch('x'), ch(27), kNoKey}),
            type("\x1b[200~\x1b[20x\x1b\x1b[201~"));
  // A pause inside a paste gives what is held as characters; the paste
  // goes on to its closing mark.
  EXPECT_EQ((std::vector<Key>{kNoKey, ch(27), ch('[')}), type_and_wait("\x1b[200~\x1b["));
  EXPECT_EQ((std::vector<Key>{ch(27), ch('['), ch('A'), kNoKey, ext(72)}),
            type("\x1b[A\x1b[201~\x1b[A"));
  // An ESC ESC before the opening mark is no paste.
  EXPECT_EQ((std::vector<Key>{kNoKey, ext(72)}), type("\x1b\x1b[200~\x1b[A"));
}

// A paste whose closing mark never comes ends at a quiet time (end_paste)
// or after its limit of bytes; the bytes after it are keys again.
TEST_F(KeyDecoderTest, APasteWithoutItsClosingMarkEnds) {
  EXPECT_EQ((std::vector<Key>{kNoKey, ch('a'), ch(27), ch('[')}), type("\x1b[200~a\x1b[\x1b[2"));
  EXPECT_TRUE(decoder_.in_paste());
  std::vector<Key> ended;
  for (const Key key : decoder_.end_paste()) ended.push_back(key);
  EXPECT_EQ((std::vector<Key>{ch(27), ch('['), ch('2')}), ended);
  EXPECT_FALSE(decoder_.in_paste());
  EXPECT_EQ((std::vector<Key>{ext(72), ext(59)}), type("\x1b[A\x1bOP"));

  const std::string limit(KeyDecoder::kPasteLimit, 'x');
  EXPECT_EQ(KeyDecoder::kPasteLimit + 1, type("\x1b[200~" + limit).size());
  EXPECT_EQ((std::vector<Key>{ext(72)}), type("\x1b[A"));
  EXPECT_FALSE(decoder_.in_paste());
  // A paste that ends with its mark starts its count anew.
  EXPECT_EQ(KeyDecoder::kPasteLimit - 6 + 2,
            type("\x1b[200~" + limit.substr(6) + "\x1b[201~").size());
  EXPECT_EQ(KeyDecoder::kPasteLimit + 1, type("\x1b[200~" + limit).size());
  EXPECT_TRUE(decoder_.in_paste());
}

// Bytes typed before the program had the terminal: the line discipline
// made a line feed of Enter.
TEST_F(KeyDecoderTest, ALineFeedTypedAheadIsEnter) {
  decoder_.typed_ahead(7);
  EXPECT_EQ((std::vector<Key>{ch('j'), ch(13), ch(' '), ch(13), ch('s'), ext(28), ch(10)}),
            type("j\n \ns\x1b\n\n"));
  EXPECT_EQ((std::vector<Key>{ch(10)}), type("\n"));
}

// The terminal's own key strings win over the grammar; ESC before one is
// Alt with it.
class KeyDecoderStringsTest : public KeyDecoderTest {
 protected:
  KeyDecoderStringsTest()
      : KeyDecoderTest({{"\x1b\t", ext(scan::kShiftTab)},
                        {"\x1b[25~", ext(scan::kShiftF1)},
                        {"\x1b[1;5D", ext(scan::kCtrlLeft)},
                        {"\x1b[1;5D", ext(scan::kF1)},
                        {"\x1b[A", ext(scan::kDown)},
                        {"\x08", ext(scan::kLeft)},
                        {"\x1b", ext(scan::kF1)}}) {}
};

TEST_F(KeyDecoderStringsTest, TheTerminalsStringsWin) {
  const Case cases[] = {
      {"\x1b\t", {ext(15)}},       {"\x1b[25~", {ext(84)}}, {"\x1b\x1b[25~", {ext(104)}},
      {"\x1b[1;5D", {ext(115)}},   {"\x1b[A", {ext(80)}},   {"\x1bOA", {ext(72)}},
      {"\x1b\x1b[1;5D", {kNoKey}}, {"\x08", {ch(8)}},       {"\x1b", {ch(27)}},
  };
  EXPECT_CASES(cases);
}

}  // namespace
}  // namespace zobira
