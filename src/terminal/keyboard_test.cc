#include "terminal/keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/terminal.h"
#include "key_printing.h"
#include "scoped_locale.h"

namespace zobira {

namespace {

using std::chrono::milliseconds;

constexpr Key ch(uint8_t code) { return Key{code, 0}; }
constexpr Key ext(uint8_t scan) { return Key{0, scan}; }

// The keyboard of a pseudo-terminal, in a UTF-8 locale: the test types on
// its master side, and the keyboard reads the terminal side.
class KeyboardTest : public testing::Test {
 protected:
  KeyboardTest() : locale_("C.UTF-8") { open_terminal(); }
  ~KeyboardTest() override { close_terminal(); }

  void open_terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal_ < 0) std::abort();
    tcgetattr(terminal_, &cooked_);
    keyboard_.emplace(terminal_, waiting_, std::span<const KeyString>{});
  }
  void close_terminal() {
    if (master_ >= 0) close(master_);
    close(terminal_);
  }
  // A new pseudo-terminal and keyboard in place of the ones there were.
  void reopen() {
    close_terminal();
    open_terminal();
  }

  // Raw mode, as the program sets it when it takes the terminal.
  void take_terminal() {
    termios modes = cooked_;
    cfmakeraw(&modes);
    tcsetattr(terminal_, TCSANOW, &modes);
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(master_, bytes.data(), bytes.size()));
  }
  // Waits until `count` bytes typed have reached the terminal side, unread.
  void arrived(int count) {
    int sent = 0;
    const auto give_up = Keyboard::Clock::now() + std::chrono::seconds(1);
    while (ioctl(terminal_, FIONREAD, &sent) == 0 && sent < count &&
           Keyboard::Clock::now() < give_up) {
      std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_EQ(count, sent);
  }
  // The keys read until `count` have come, or a second has passed.
  std::vector<Key> keys(size_t count) {
    std::vector<Key> got;
    const auto give_up = Keyboard::Clock::now() + std::chrono::seconds(1);
    while (got.size() < count && Keyboard::Clock::now() < give_up) {
      for (const Key key : keyboard_->wait(give_up)) got.push_back(key);
    }
    return got;
  }

  ScopedLocale locale_;
  Waiting waiting_;
  int master_ = -1;
  int terminal_ = -1;
  termios cooked_{};
  std::optional<Keyboard> keyboard_;
};

// Typed before the program had the terminal, Enter went through the line
// discipline and became a line feed; typed later, a line feed is Ctrl-J.
TEST_F(KeyboardTest, EnterTypedAheadIsEnter) {
  type("j\r \rsmith\r");
  take_terminal();
  keyboard_->count_typed_ahead();
  type("\n");
  EXPECT_EQ((std::vector<Key>{ch('j'), ch(13), ch(' '), ch(13), ch('s'), ch('m'), ch('i'), ch('t'),
                              ch('h'), ch(13), ch(10)}),
            keys(11));
}

// No number of bytes that are no character ends the session, and the keys
// among them are kept.
TEST_F(KeyboardTest, InvalidBytesAreDroppedAndTheRestKept) {
  take_terminal();
  type(std::string(200, '\xff') + "ab\xff" + "cd\xc3" + "e");
  EXPECT_EQ((std::vector<Key>{ch('a'), ch('b'), ch('c'), ch('d'), ch('e')}), keys(5));
}

// ESC alone is Esc once nothing more has come for the delay; a sequence in
// one piece is its key.
TEST_F(KeyboardTest, EscapeAloneComesAfterTheDelay) {
  take_terminal();
  type("\x1b");
  const auto typed = Keyboard::Clock::now();
  EXPECT_EQ(std::vector<Key>{ch(27)}, keys(1));
  EXPECT_GE(Keyboard::Clock::now() - typed, Keyboard::kEscapeDelay);
  type("\x1b[1;5D\x1bx");
  EXPECT_EQ((std::vector<Key>{ext(scan::kCtrlLeft), ext(scan::kAltZ + 1)}), keys(2));
}

// A paste whose closing mark never comes ends once nothing more has come
// for the paste's quiet time: a sequence after it is its key again.
TEST_F(KeyboardTest, APasteWithoutItsClosingMarkEndsAfterAQuietTime) {
  take_terminal();
  type("\x1b[200~ab");
  EXPECT_EQ((std::vector<Key>{ext(scan::kNone), ch('a'), ch('b')}), keys(3));
  type("\x1b[B");
  EXPECT_EQ((std::vector<Key>{ch(27), ch('['), ch('B')}), keys(3));
  const auto quiet_until = Keyboard::Clock::now() + Keyboard::kPasteQuiet + milliseconds(100);
  std::vector<Key> meanwhile;
  while (Keyboard::Clock::now() < quiet_until) {
    for (const Key key : keyboard_->wait(quiet_until)) meanwhile.push_back(key);
  }
  EXPECT_EQ(std::vector<Key>{}, meanwhile);
  type("\x1b[B");
  EXPECT_EQ((std::vector<Key>{ext(scan::kDown)}), keys(1));
}

// A pause reads nothing: what is typed meanwhile is there for whoever
// reads the terminal next. Taking what was sent takes no more than asked;
// the rest stays in the terminal's queue.
TEST_F(KeyboardTest, APauseLeavesTheKeysInTheTerminalsQueue) {
  take_terminal();
  type("ab");
  keyboard_->pause(Keyboard::Clock::now() + milliseconds(50));
  type("cd");
  keyboard_->pause(Keyboard::Clock::now() + milliseconds(50));
  char left[8];
  ASSERT_EQ(4, read(terminal_, left, sizeof left));
  EXPECT_EQ("abcd", std::string_view(left, 4));

  type("\x1b[Befghij");
  arrived(9);
  EXPECT_EQ((std::vector<Key>{ext(scan::kDown), ch('e'), ch('f'), ch('g'), ch('h')}),
            keyboard_->take_sent(5));
  EXPECT_EQ((std::vector<Key>{ch('i'), ch('j')}), keys(2));
  EXPECT_EQ(std::vector<Key>{}, keyboard_->take_sent(5));
}

TEST_F(KeyboardTest, TheTerminalIsGoneWhenItHangsUp) {
  for (const bool pausing : {false, true}) {
    SCOPED_TRACE(pausing ? "in a pause" : "at a key read");
    take_terminal();
    type("a");
    EXPECT_EQ(std::vector<Key>{ch('a')}, keys(1));
    close(master_);
    master_ = -1;
    try {
      if (pausing) {
        keyboard_->pause(Keyboard::Clock::now() + std::chrono::seconds(5));
      } else {
        keys(1);
      }
      FAIL() << "no end of the session";
    } catch (const SessionEnded& ended) {
      EXPECT_EQ(1, ended.exit_status());
      EXPECT_TRUE(ended.told());
    }
    reopen();
  }
}

}  // namespace
}  // namespace zobira
