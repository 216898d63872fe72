// The browser page as the terminal and the printer, for the program compiled
// to WebAssembly. The page's script (page/*.js) draws the screen, queues
// the keys and shows the print job as paper; here the program's side of it:
// each wait is an awaited promise of the page, so a run blocks in read_key
// and sleep_ms as it does on a real terminal while the browser stays free.
#ifndef ZOBIRA_BROWSER_BROWSER_TERMINAL_H_
#define ZOBIRA_BROWSER_BROWSER_TERMINAL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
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
// keeps no more of the job. `on_listing(answers)`, where given, hears of
// each listing as it begins, before the page does.
class BrowserPrinter;
class BrowserRunObserver : public RunObserver {
 public:
  explicit BrowserRunObserver(const BrowserPrinter& printer,
                              std::function<void(const choice&)> on_listing = {})
      : printer_(printer), on_listing_(std::move(on_listing)) {}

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

  const BrowserPrinter& printer_;
  const std::function<void(const choice&)> on_listing_;
  bool on_screen_ = false;
  std::unordered_map<std::string, int> name_ids_;  // names told to the page on paper
};

// The largest print job the page keeps: its text is shown as sheets and
// saved from the page's memory, and a browser holds a string of at most
// about 512 million characters.
constexpr size_t kPageJobLimit = 256'000'000;
// The print job goes to the page in pieces of this size as the listing
// writes it: the program keeps no more of it than one piece.
constexpr size_t kPagePiece = 1 << 20;

// The print job's document goes to the page as the listing writes it, and
// once the run is over the page is told the job's title ("Zobira J A SMITH
// boys"), to show it as paper, print it under that title and save it; a
// run without a print job shows nothing. A job past kPageJobLimit is lost,
// as a printer that cannot write loses it: one known to be larger before
// its listing begins (`job_size`, asked as the printer is opened, gives
// the size of the job about to be listed, or any size past the limit it is
// given once the job is known to be larger) before its first byte, one
// that grows past it as it does. Either way the page is told at once, and
// the listing ends there and tells why.
class BrowserPrinter : public DocumentPrinter {
 public:
  using JobSize = std::function<uint64_t(uint64_t stop_past)>;
  explicit BrowserPrinter(JobSize job_size = {})
      : DocumentPrinter(kPageJobLimit, kPagePiece), job_size_(std::move(job_size)) {}

  void prepare(std::string_view title) override;
  Opening open() override;
  void text(std::string_view bytes) override;
  void layout(std::string_view bytes) override;
  std::string_view failure() const override;
  void hand_to_page();
  // Whether the page keeps the job: it has not been lost.
  bool keeps() const { return failure_.empty(); }

 protected:
  void hand_on(std::string_view piece) override;

 private:
  void tell_when_over_limit();

  JobSize job_size_;
  std::string title_;
  std::string failure_;
};

}  // namespace zobira

#endif  // ZOBIRA_BROWSER_BROWSER_TERMINAL_H_
