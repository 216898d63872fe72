// A test program that draws through the real terminal, for the end-to-end
// tests of the terminal and the session.
//
//   terminal_probe glyphs [wait]
//     Shows all 256 code page 437 glyphs on the terminal itself, twice: at
//     column 1 + b % 16 of row 1 + b / 16 in attribute b & 0x7F, and at
//     column 21 + b % 16 in 0x1E; "READY" on row 18; 'Z' in 0x4E at column
//     80 of row 25. Then waits for a key if asked, and ends.
//
//   terminal_probe STEP...
//     Runs the steps in a session like the program's own, in order:
//       text:T    cprintf T ("\n", "\r" and "\xHH" understood)
//       at:X,Y    gotoxy         attr:HH   textattr (hex)
//       clear     clrscr         wait      getch
//       pause:MS  delay, then "slept N ms" with the time really slept
//       keys      echoes keys as "#N code scan" until q
//       status:N  ends with exit status N
//       nomemory  fails as when memory runs out (std::bad_alloc)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "posix/waiting.h"
#include "program/session.h"
#include "terminal/curses_terminal.h"

namespace zobira {
namespace {

using Clock = std::chrono::steady_clock;

long ms_since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string unescape(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
    } else if (text[++i] == 'n') {
      bytes += '\n';
    } else if (text[i] == 'r') {
      bytes += '\r';
    } else if (text[i] == 'x' && i + 2 < text.size()) {
      bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

int glyphs(bool wait) {
  Waiting waiting;
  CursesTerminal terminal(waiting);
  Screen screen;
  for (int b = 0; b < 256; ++b) {
    screen.at(1 + b % 16, 1 + b / 16) = {static_cast<uint8_t>(b), static_cast<uint8_t>(b & 0x7F)};
    screen.at(21 + b % 16, 1 + b / 16) = {static_cast<uint8_t>(b), 0x1E};
  }
  for (int i = 0; i < 5; ++i) screen.at(1 + i, 18).ch = static_cast<uint8_t>("READY"[i]);
  screen.at(80, 25) = {'Z', 0x4E};
  screen.cursor_x = 6;
  screen.cursor_y = 18;
  int status = 0;
  try {
    terminal.show(screen);
    if (wait) terminal.read_key();
  } catch (const SessionEnded& ended) {
    status = ended.exit_status();
  }
  terminal.restore();
  return status;
}

void echo_keys(Console& console) {
  for (int n = 1;; ++n) {
    const int code = console.getch();
    const int scan = code == 0 ? console.getch() : 0;
    console.cprintf("#%s %s %s\n\r", std::to_string(n).c_str(), std::to_string(code).c_str(),
                    std::to_string(scan).c_str());
    if (code == 'q') return;
  }
}

int steps(const std::vector<std::string_view>& steps, Console& console) {
  for (const std::string_view step : steps) {
    const std::string_view name = step.substr(0, step.find(':'));
    const std::string value(step.size() > name.size() ? step.substr(name.size() + 1) : "");
    if (name == "text") {
      console.cprintf("%s", unescape(value).c_str());
    } else if (name == "at") {
      console.gotoxy(std::stoi(value), std::stoi(value.substr(value.find(',') + 1)));
    } else if (name == "attr") {
      console.textattr(static_cast<uint8_t>(std::stoi(value, nullptr, 16)));
    } else if (name == "clear") {
      console.clrscr();
    } else if (name == "wait") {
      console.getch();
    } else if (name == "pause") {
      const Clock::time_point start = Clock::now();
      console.delay(std::stoi(value));
      console.cprintf("slept %s ms\n\r", std::to_string(ms_since(start)).c_str());
    } else if (name == "keys") {
      echo_keys(console);
    } else if (name == "status") {
      return std::stoi(value);
    } else if (name == "nomemory") {
      throw std::bad_alloc();
    } else {
      std::fprintf(stderr, "terminal_probe: unknown step %.*s\n", static_cast<int>(name.size()),
                   name.data());
      return 2;
    }
  }
  return 0;
}

}  // namespace
}  // namespace zobira

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "glyphs") return zobira::glyphs(args.size() > 1);
  return zobira::run_session([&](zobira::Console& console, zobira::Printer&, zobira::System&) {
    return zobira::Outcome{zobira::steps(args, console), ""};
  });
}
