// Draws the pictures of the screens shown in the README, from the program
// itself: the phases run, in the order of a real run, on the scripted
// terminal with a fixed set of answers and the shipped name lists, and four
// of the screens they draw are written as SVG files.
//
//   screen_pictures DATA_DIR OUT_DIR
//
// DATA_DIR holds the name lists; OUT_DIR receives title.svg, dialog.svg,
// listing.svg and closing.svg. The same sources and lists always give the
// same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "memory_printer.h"
#include "phases/choice.h"
#include "phases/choice_dialog.h"
#include "phases/listing.h"
#include "phases/screens.h"
#include "posix/posix_system.h"
#include "scripted_terminal.h"
#include "svg_screen.h"

namespace zobira {
namespace {

// The answers of the run: first initial J, middle initial A, SMITH, boys'
// names, Yes, the screen.
constexpr const char* kAnswers = "j\ra\rsmith\rm\ry\rs\r";

struct Picture {
  const char* file;
  const char* title;
  Screen screen;
};

// Runs the phases as a run does, with the lists in `data`, and keeps the
// four screens.
std::vector<Picture> take_pictures(const char* data) {
  ScriptedTerminal camera;
  camera.keep_last_frame_only();
  Console console(camera);
  MemoryPrinter printer;
  choice answers;
  std::vector<Picture> pictures;

  camera.type(kAnswers);
  camera.press("Esc");  // at the first page prompt of the listing
  title_screen(console);
  pictures.push_back(
      {"title.svg", "Zobira: the title screen after its last greeting", console.screen()});
  intro_screen(console);
  choice_dialog(console, answers);
  pictures.push_back(
      {"dialog.svg", "Zobira: the questions, the summary and the destination", console.screen()});
  std::optional<Screen> first_page;  // as shown when the listing reads its first key
  camera.on_key_read([&] {
    if (!first_page) first_page = camera.shown();
  });
  PosixSystem system;
  listing(console, printer, system, answers, data);
  if (!first_page) throw std::runtime_error("the listing read no key");
  pictures.push_back({"listing.svg", "Zobira: the first page of a listing", *first_page});
  closing_screen(console);
  pictures.push_back({"closing.svg", "Zobira: the closing screen", console.screen()});
  if (camera.keys_left() != 0) throw std::runtime_error("the run left keys of its script unread");
  return pictures;
}

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return static_cast<bool>(out);
}

int draw(const char* data, const std::filesystem::path& out) {
  if (!std::filesystem::is_directory(data)) {
    std::fprintf(stderr, "screen_pictures: no folder of name lists at %s\n", data);
    return 1;
  }
  std::filesystem::create_directories(out);
  for (const Picture& picture : take_pictures(data)) {
    if (!write_file(out / picture.file, svg_screen(picture.screen, picture.title))) {
      std::fprintf(stderr, "screen_pictures: cannot write %s\n", (out / picture.file).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace zobira

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    return zobira::draw(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_pictures: %s\n", e.what());
    return 1;
  }
}
