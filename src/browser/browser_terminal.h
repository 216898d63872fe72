// The browser page as the terminal and the printer, for the program compiled
// to WebAssembly. The page's script (page/*.js) draws the screen, queues
// the keys and shows the print job as paper; here the program's side of it:
// each wait is an awaited promise of the page, so a run blocks in read_key
// and sleep_ms as it does on a real terminal while the browser stays free.
#ifndef ZOBIRA_BROWSER_BROWSER_TERMINAL_H_
#define ZOBIRA_BROWSER_BROWSER_TERMINAL_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "console/document_printer.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "phases/run.h"

namespace zobira {

class BrowserTerminal : public Terminal {
 public:
  // Hands the page the screen as 25 rows of Unicode text (each code page
  // 437 byte as its glyph), the 2000 attribute bytes and the cursor.
  void show(const Screen& screen) override;
  // Waits for the page's next key; keys the page has queued come first.
  Key read_key() override;
  void sleep_ms(int ms) override;
  void bell() override;
};

// Tells the page each question the dialog asks, when the listing begins,
// with the answers it lists, each
// page it begins, each combination it writes on the screen and each time
// the screen moves up under them, when it is complete and when it has
// ended: the page learns from these which combinations the screen shows and
// which choice they come from. A listing to the printer tells each
// combination as the numbers of its names and its sheet, until `printer`
// has more than it keeps.
class BrowserRunObserver : public RunObserver {
 public:
  explicit BrowserRunObserver(const DocumentPrinter& printer) : printer_(printer) {}

  void question_asked(const char* field, std::string_view offered) override;
  void listing_begins(const choice& answers) override;
  void page_begins(int page) override;
  void combination_written(const WrittenCombination& combination) override;
  void screen_scrolled() override;
  void listing_complete() override;
  void listing_ended() override;

 private:
  void on_paper(const WrittenCombination& combination);
  int name_id(const char* name);

  const DocumentPrinter& printer_;
  bool on_screen_ = false;
  std::unordered_map<std::string, int> name_ids_;  // names told to the page on paper
};

// The largest print job the page keeps: its text is handed to the page as
// one string, shown as sheets and saved from memory, and a browser holds a
// string of at most about 512 million characters.
constexpr size_t kPageJobLimit = 256'000'000;

// The print job's document goes to the page once the run is over, with the
// job's title ("Zobira J A SMITH boys"), to be shown as paper, printed under
// that title and saved; a run without a print job shows nothing. A job that
// grows past kPageJobLimit is lost: the page is told at once, and the
// listing ends there and tells why.
class BrowserPrinter : public DocumentPrinter {
 public:
  BrowserPrinter() : DocumentPrinter(kPageJobLimit) {}

  void prepare(std::string_view title) override;
  void text(std::string_view bytes) override;
  void layout(std::string_view bytes) override;
  std::string_view failure() const override;
  void hand_to_page();

 private:
  void tell_when_over_limit();

  std::string title_;
  std::string failure_;
};

}  // namespace zobira

#endif  // ZOBIRA_BROWSER_BROWSER_TERMINAL_H_
