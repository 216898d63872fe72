// Runs the whole program on the scripted terminal for a script of keys, with
// the lists of DATA_DIR, and prints every screen it shows as JSON: each row
// as Unicode text (every code page 437 byte as its glyph), each row's
// attributes as hex, the cursor and the virtual time, and the screen's 16
// colours. The browser edition's
// tests compare the page with it, key for key.
//
//   screen_rows DATA_DIR [--document FILE] [--events FILE] [--top N] KEY...
//
// A KEY is text typed as it is, <Name> for a named key (<Enter>, <Esc>,
// <Left>, <F1>, ...) or <0:SCAN> for the extended key with scan code SCAN.
// --document writes the print job's document (what a print server gets) to
// FILE; --events writes what the run told its observer there, one event a
// line as a JSON array (["pageBegins", 1], ["combinationWritten", {...}]),
// named as the page's model names them; --top cuts each list to its first N
// names. The output ends with "complete": false when the program read a key
// that the script did not hold.
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/document_printer.h"
#include "names/narrowing.h"
#include "phases/run.h"
#include "posix/posix_system.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

void queue(ScriptedTerminal& terminal, std::string_view key) {
  if (key.size() < 3 || key.front() != '<' || key.back() != '>') return terminal.type(key);
  const std::string_view name = key.substr(1, key.size() - 2);
  if (name.starts_with("0:")) {
    const int scan = std::stoi(std::string(name.substr(2)));
    if (scan < 0 || scan > 255) throw std::invalid_argument("no scan code: " + std::string(key));
    return terminal.press(Key{0, static_cast<uint8_t>(scan)});
  }
  terminal.press(name);
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string glyphs(std::string_view bytes) {
  std::string out;
  append_cp437_utf8(out, bytes);
  return out;
}

// A JSON object of `fields`, each value already JSON.
std::string json_object(std::initializer_list<std::pair<const char*, std::string>> fields) {
  std::string out = "{";
  for (const auto& [name, value] : fields) {
    if (out.size() > 1) out += ", ";
    out += json_string(name);
    out += ": ";
    out += value;
  }
  return out + "}";
}

std::string json_letter(char letter) { return json_string(std::string(1, letter)); }

// Every event of a run's observer, as the page's model names them.
class EventLog : public RunObserver {
 public:
  void question_asked(const char* field, std::string_view offered) override {
    add("questionAsked",
        json_object({{"field", json_string(field)}, {"offered", json_string(offered)}}));
  }
  void listing_begins(const choice& a) override {
    add("listingBegins", json_object({{"first", json_letter(a.firstinitial)},
                                      {"middle", json_letter(a.middleinitial)},
                                      {"lastname", json_string(glyphs(a.lastname))},
                                      {"sex", json_letter(a.sex)},
                                      {"dest", json_letter(a.dest)}}));
  }
  void page_begins(int page) override { add("pageBegins", std::to_string(page)); }
  void combination_written(const WrittenCombination& c) override {
    add("combinationWritten", json_object({{"first", json_string(glyphs(c.first))},
                                           {"middle", json_string(glyphs(c.middle))},
                                           {"lastname", json_string(glyphs(c.lastname))},
                                           {"text", json_string(glyphs(c.shown))},
                                           {"page", std::to_string(c.page)},
                                           {"row", std::to_string(c.row)},
                                           {"column", std::to_string(c.column)},
                                           {"width", std::to_string(c.width)}}));
  }
  void screen_scrolled() override { add("screenScrolled"); }
  void listing_complete() override { add("listingComplete"); }
  void listing_ended() override { add("listingEnded"); }

  const std::string& lines() const { return lines_; }

 private:
  void add(const char* name, const std::string& detail = "") {
    lines_ += '[';
    lines_ += json_string(name);
    if (!detail.empty()) {
      lines_ += ", ";
      lines_ += detail;
    }
    lines_ += "]\n";
  }

  std::string lines_;
};

std::string glyphs(const Screen& screen, int y) { return glyphs(screen.row_bytes(y)); }

std::string hex_attrs(const Screen& screen, int y) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int x = 1; x <= kColumns; ++x) {
    out += kDigits[screen.at(x, y).attr >> 4];
    out += kDigits[screen.at(x, y).attr & 0x0F];
  }
  return out;
}

void print_frame(const ScriptedTerminal::Frame& frame, bool first) {
  std::printf("%s\n  {\"time\": %ld, \"cursor\": [%d, %d],\n   \"rows\": [", first ? "" : ",",
              frame.time_ms, frame.screen.cursor_x, frame.screen.cursor_y);
  for (int y = 1; y <= kRows; ++y) {
    std::printf("%s%s", y > 1 ? ", " : "", json_string(glyphs(frame.screen, y)).c_str());
  }
  std::printf("],\n   \"attrs\": [");
  for (int y = 1; y <= kRows; ++y) {
    std::printf("%s\"%s\"", y > 1 ? ", " : "", hex_attrs(frame.screen, y).c_str());
  }
  std::printf("]}");
}

int screen_rows(int argc, char** argv) {
  const char* data = argv[1];
  const char* document_file = nullptr;
  const char* events_file = nullptr;
  int top = 0;
  ScriptedTerminal terminal;
  for (int i = 2; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--document" && i + 1 < argc) {
      document_file = argv[++i];
    } else if (std::string_view(argv[i]) == "--events" && i + 1 < argc) {
      events_file = argv[++i];
    } else if (std::string_view(argv[i]) == "--top" && i + 1 < argc) {
      top = std::stoi(argv[++i]);
    } else {
      queue(terminal, argv[i]);
    }
  }
  Console console(terminal);
  DocumentPrinter printer;
  EventLog events;
  bool complete = true;
  try {
    PosixSystem files;
    Narrowing narrowing;
    narrowing.top = top;
    const NameFacts facts;
    NarrowedSystem system(files, narrowing, facts);
    run(console, printer, system, data, &events);
    console.present();
  } catch (const ScriptExhausted&) {
    complete = false;
  }
  std::printf("{\"complete\": %s, \"bells\": %d,\n \"palette\": [", complete ? "true" : "false",
              terminal.bells());
  for (int colour = 0; colour < 16; ++colour) {
    std::printf("%s\"%s\"", colour > 0 ? ", " : "", kScreenRgb[colour]);
  }
  std::printf("],\n \"frames\": [");
  for (size_t i = 0; i < terminal.frames().size(); ++i) print_frame(terminal.frames()[i], i == 0);
  std::printf("\n]}\n");
  if (document_file) {
    std::ofstream(document_file, std::ios::binary) << printer.finish();
  }
  if (events_file) std::ofstream(events_file, std::ios::binary) << events.lines();
  return 0;
}

}  // namespace
}  // namespace zobira

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR [--document FILE] KEY...\n", argv[0]);
    return 2;
  }
  try {
    return zobira::screen_rows(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_rows: %s\n", e.what());
    return 2;
  }
}
