/*
 * Keys queued by name, as text or as raw bytes wait in one first-in, first-out queue, which
 * read_key() drains. Frames passed to show() are stamped with the virtual clock, which reading and
 * showing leave unchanged. Both calls run their hook before touching the queue or the frames.
 */
#include "scripted_terminal.h"

#include <string>

namespace zobira {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", {kEnter, 0}},      {"Esc", {kEscape, 0}},        {"Backspace", {kBackspace, 0}},
    {"Tab", {kTab, 0}},          {"Left", {0, scan::kLeft}},   {"Right", {0, scan::kRight}},
    {"Up", {0, scan::kUp}},      {"Down", {0, scan::kDown}},   {"Home", {0, scan::kHome}},
    {"End", {0, scan::kEnd}},    {"PgUp", {0, scan::kPageUp}}, {"PgDn", {0, scan::kPageDown}},
    {"Ins", {0, scan::kInsert}}, {"Del", {0, scan::kDelete}},  {"F11", {0, scan::kF11}},
    {"F12", {0, scan::kF12}},
};

}  // namespace

Key key_named(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // F11 and F12 have already matched in the table, so the arithmetic serves F1 to F10: "F3" gives
  // scan::kF1 + 2.
  if (name.size() >= 2 && name[0] == 'F') {
    const int number = std::stoi(std::string(name.substr(1)));
    if (number >= 1 && number <= 10) return {0, static_cast<uint8_t>(scan::kF1 + number - 1)};
  }
  throw std::invalid_argument("unknown key name: " + std::string(name));
}

void ScriptedTerminal::type(std::string_view text) {
  for (char c : text) keys_.push_back({static_cast<uint8_t>(c), 0});
}

void ScriptedTerminal::press(std::string_view name) { keys_.push_back(key_named(name)); }

void ScriptedTerminal::press_bytes(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto code = static_cast<uint8_t>(bytes[i]);
    // Bytes 41 00 3B (hex) queue character 41, then extended key 3B; a zero at the very end queues
    // nothing.
    if (code != 0) {
      press(Key{code, 0});
    } else if (i + 1 < bytes.size()) {
      press(Key{0, static_cast<uint8_t>(bytes[++i])});
    }
  }
}

const Screen& ScriptedTerminal::shown() const {
  // Static, so the returned reference outlives the call.
  static const Screen kEmpty;
  return frames_.empty() ? kEmpty : frames_.back().screen;
}

void ScriptedTerminal::show(const Screen& screen) {
  // During the hook, shown() still gives the previous frame.
  if (on_show_) on_show_(screen);
  if (!keep_all_frames_) frames_.clear();
  frames_.push_back({now_ms_, screen});
}

Key ScriptedTerminal::read_key() {
  // Running before the empty check lets the hook queue the key about to be read.
  if (on_key_read_) on_key_read_();
  if (keys_.empty()) {
    throw ScriptExhausted("a key was read at " + std::to_string(now_ms_) +
                          " ms but the script holds no more keys");
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace zobira
