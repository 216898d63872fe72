/*
 * Runs text and layout through a PrintDocument and collects what becomes ready, within the limit.
 */
#include "console/document_printer.h"

namespace zobira {

void DocumentPrinter::text(std::string_view bytes) {
  document_.text(bytes);
  take_ready();
}

void DocumentPrinter::layout(std::string_view bytes) {
  document_.layout(bytes);
  take_ready();
}

std::string DocumentPrinter::finish() {
  document_.end();
  // False keeps the rest in taken_ to be returned, even at piece size.
  take_ready(false);
  if (!document_.has_text()) taken_.clear();
  return taken_;
}

void DocumentPrinter::take_ready(bool hand_pieces_on) {
  const std::string& ready = document_.ready();
  if (ready.empty()) return;
  const bool was_over = over_limit();
  size_ += ready.size();
  if (!over_limit()) {
    taken_ += ready;
    // With piece 5, 3 bytes then 5 more go on as 8.
    if (hand_pieces_on && piece_ > 0 && taken_.size() >= piece_) {
      hand_on(taken_);
      taken_.clear();
    }
  } else if (!was_over) {
    std::string().swap(taken_);  // its memory back at once
  }
  // Otherwise the next call would count these bytes again.
  document_.taken();
}

}  // namespace zobira
