// The browser page as the terminal and the printer, for the program compiled
// to WebAssembly. The page's script (page/*.js) draws the screen, queues
// the keys and shows the print job as paper; here the program's side of it:
// each wait is an awaited promise of the page, so a run blocks in read_key
// and sleep_ms as it does on a real terminal while the browser stays free.
#ifndef ZOBIRA_BROWSER_BROWSER_TERMINAL_H_
#define ZOBIRA_BROWSER_BROWSER_TERMINAL_H_

#include <string>
#include <string_view>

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

// Tells the page when the listing begins, with the answers it lists, each
// page it begins, each combination it writes on the screen and each time
// the screen moves up under them, and when it has ended: the page learns
// from these which combinations the screen shows and which choice they come
// from. A listing to the printer tells the page only that it begins and
// ends.
class BrowserRunObserver : public RunObserver {
 public:
  void listing_begins(const choice& answers) override;
  void page_begins(int page) override;
  void combination_written(const WrittenCombination& combination) override;
  void screen_scrolled() override;
  void listing_ended() override;

 private:
  bool on_screen_ = false;
};

// The print job's document goes to the page once the run is over, with the
// job's title ("Zobira J A SMITH boys"), to be shown as paper, printed under
// that title and saved; a run without a print job shows nothing.
class BrowserPrinter : public DocumentPrinter {
 public:
  void prepare(std::string_view title) override;
  void hand_to_page();

 private:
  std::string title_;
};

}  // namespace zobira

#endif  // ZOBIRA_BROWSER_BROWSER_TERMINAL_H_
