// A picture of the text screen as an SVG document: 80x25 cells in a
// monospace font, in the sixteen colours of a PC colour text screen, every
// code page 437 byte as its Unicode character, and the cursor as an
// underline, in a thin black frame. The text stays text, so that it can be
// selected and searched.
#ifndef ZOBIRA_TOOLS_SVG_SCREEN_H_
#define ZOBIRA_TOOLS_SVG_SCREEN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace zobira {

// Size of one cell in the picture, in pixels: the advance and the height of
// a full block in DejaVu Sans Mono at the picture's 16 px, so that blocks
// and box-drawing lines meet their neighbours.
constexpr int kSvgCellWidthTenths = 96;  // 9.6 px
constexpr int kSvgCellHeight = 19;
constexpr int kSvgFontSize = 16;
// The black frame around the screen, as a monitor shows it.
constexpr int kSvgBorder = 8;

// The colour `color` (0-15) as "#RRGGBB".
std::string svg_color(int color);

// The whole SVG document for `screen`; `title` becomes its <title>. Each
// row's text is one <text> per colour, pinned to its columns; backgrounds,
// and full blocks, are painted as rectangles under it. The same screen
// always gives the same bytes.
std::string svg_screen(const Screen& screen, std::string_view title);

}  // namespace zobira

#endif  // ZOBIRA_TOOLS_SVG_SCREEN_H_
