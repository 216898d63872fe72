#include "svg_screen.h"

#include <array>

#include "console/colours.h"
#include "console/cp437.h"

namespace zobira {
namespace {

// Distance from the top of a cell to the baseline of its text: the height of
// a full block above the baseline.
constexpr int kBaseline = 15;

// The whole picture: the screen and the frame around it.
constexpr int kFrameWidthTenths = kColumns * kSvgCellWidthTenths + 20 * kSvgBorder;
constexpr int kFrameHeight = kRows * kSvgCellHeight + 2 * kSvgBorder;

constexpr uint8_t kFullBlock = 0xDB;

// The markup characters as XML references; every other byte as it is.
std::string xml_escaped(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
  }
  return std::string(1, c);
}

std::string xml_escaped(std::string_view text) {
  std::string out;
  for (char c : text) out += xml_escaped(c);
  return out;
}

// The glyph of a screen cell as XML character data.
std::string xml_glyph(uint8_t byte) {
  const std::string glyph = cp437_glyph_utf8(byte);
  return glyph.size() == 1 ? xml_escaped(glyph[0]) : glyph;
}

// Cells that show nothing but their background.
bool blank(uint8_t byte) { return byte == 0x00 || byte == ' ' || byte == 0xFF; }

int foreground(const Cell& cell) { return foreground_of(cell.attr); }
// The blink bit is left out: a picture does not blink.
int background(const Cell& cell) { return background_of(cell.attr); }

// Tenths of a pixel as an SVG length: "96" for 9.6 px, "480" for 48 px.
std::string tenths(int value) {
  std::string out = std::to_string(value / 10);
  if (value % 10 != 0) {
    out += '.';
    out += std::to_string(value % 10);
  }
  return out;
}

std::string cell_x(int x) { return tenths((x - 1) * kSvgCellWidthTenths); }
std::string cell_y(int y) { return std::to_string((y - 1) * kSvgCellHeight); }
std::string cells_width(int count) { return tenths(count * kSvgCellWidthTenths); }

// The colour a cell is painted in under its glyph. A full block is painted
// in its text colour, so that blocks side by side and one above the other
// form a solid area whatever the font does at their edges.
int paint(const Cell& cell) { return cell.ch == kFullBlock ? foreground(cell) : background(cell); }

// The paint most cells have; it is laid once under the whole screen.
int main_paint(const Screen& screen) {
  std::array<int, 16> count{};
  for (const Cell& cell : screen.cells) ++count[paint(cell)];
  int best = 0;
  for (int color = 1; color < 16; ++color) {
    if (count[color] > count[best]) best = color;
  }
  return best;
}

std::string rect(const std::string& x, const std::string& y, const std::string& width, int height,
                 int color) {
  return "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + width + "\" height=\"" +
         std::to_string(height) + "\" fill=\"" + svg_color(color) + "\"/>\n";
}

// Rectangles for the runs of cells whose paint differs from `under`.
std::string paint_runs(const Screen& screen, int under) {
  std::string out;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns;) {
      const int color = paint(screen.at(x, y));
      int end = x;
      while (end <= kColumns && paint(screen.at(end, y)) == color) ++end;
      if (color != under)
        out += rect(cell_x(x), cell_y(y), cells_width(end - x), kSvgCellHeight, color);
      x = end;
    }
  }
  return out;
}

// One <text> element for the cells x to end - 1 of row y, all drawn in the
// foreground of cell x. textLength pins every glyph to its column.
std::string text_run(const Screen& screen, int x, int end, int y) {
  std::string glyphs;
  for (int i = x; i < end; ++i) glyphs += xml_glyph(screen.at(i, y).ch);
  const int baseline = (y - 1) * kSvgCellHeight + kBaseline;
  return "<text xml:space=\"preserve\" x=\"" + cell_x(x) + "\" y=\"" + std::to_string(baseline) +
         "\" textLength=\"" + cells_width(end - x) + "\" fill=\"" +
         svg_color(foreground(screen.at(x, y))) + "\">" + glyphs + "</text>\n";
}

// The text of row y as runs of one foreground colour. A run starts at a
// glyph and takes the blanks after it, so that the row reads as one line
// when copied; blanks at the end of the row are left out.
std::string text_runs(const Screen& screen, int y) {
  int last = kColumns;
  while (last >= 1 && blank(screen.at(last, y).ch)) --last;
  std::string out;
  int x = 1;
  while (x <= last && blank(screen.at(x, y).ch)) ++x;
  while (x <= last) {
    const int color = foreground(screen.at(x, y));
    int end = x + 1;
    while (end <= last && (blank(screen.at(end, y).ch) || foreground(screen.at(end, y)) == color)) {
      ++end;
    }
    out += text_run(screen, x, end, y);
    x = end;
  }
  return out;
}

// An underline in the colour of the text under it, where the cursor stands.
std::string cursor(const Screen& screen) {
  const Cell& cell = screen.at(screen.cursor_x, screen.cursor_y);
  const std::string y = std::to_string(screen.cursor_y * kSvgCellHeight - 3);
  return rect(cell_x(screen.cursor_x), y, cells_width(1), 2, foreground(cell));
}

// The XML declaration, the <svg> element with room for the frame around
// the screen, and the title.
std::string opening(std::string_view title) {
  const std::string border = std::to_string(kSvgBorder);
  const std::string width = tenths(kFrameWidthTenths);
  const std::string height = std::to_string(kFrameHeight);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         width + "\" height=\"" + height + "\" viewBox=\"-" + border + " -" + border + " " + width +
         " " + height + "\">\n<title>" + xml_escaped(title) + "</title>\n";
}

}  // namespace

std::string svg_color(int color) { return kScreenRgb[color & 0x0F]; }

std::string svg_screen(const Screen& screen, std::string_view title) {
  const int under = main_paint(screen);
  std::string out = opening(title);
  out += "<g shape-rendering=\"crispEdges\">\n";
  const std::string border = std::to_string(-kSvgBorder);
  out += rect(border, border, tenths(kFrameWidthTenths), kFrameHeight, 0);
  out += rect("0", "0", cells_width(kColumns), kRows * kSvgCellHeight, under);
  out += paint_runs(screen, under);
  out += "</g>\n";
  out += "<g font-family=\"'DejaVu Sans Mono', Consolas, 'Courier New', monospace\" font-size=\"" +
         std::to_string(kSvgFontSize) + "\">\n";
  for (int y = 1; y <= kRows; ++y) out += text_runs(screen, y);
  out += "</g>\n";
  out += "<g shape-rendering=\"crispEdges\">\n" + cursor(screen) + "</g>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace zobira
