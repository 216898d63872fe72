"""The text of a PDF that CUPS's text filter made, page by page.

That filter embeds the monospace font with glyph numbers for character
codes and no table back to Unicode, so pdftotext gives each glyph's number
as its character. The numbers are turned back into the characters they
draw through the font's own character map, read from the font that
fontconfig gives the filter for "monospace".
"""

import os
import struct
import subprocess
import tempfile


def _run(*command):
    """A command's standard output; fontconfig's cache, which the font
    look-ups would write to the home folder, goes to a temporary folder."""
    with tempfile.TemporaryDirectory(prefix="zobira-fonts-") as cache:
        return subprocess.run(command, capture_output=True, text=True, check=True,
                              env={**os.environ, "XDG_CACHE_HOME": cache}).stdout


def pdf_pages(path):
    """The pages of the PDF at `path` as text laid out as on paper
    (pdftotext -layout), each a list of rows without their line ends."""
    text = _run("pdftotext", "-layout", str(path), "-")
    glyphs = _glyph_characters(_monospace_font())
    pages = text.split("\f")
    if pages and pages[-1] == "":
        pages.pop()  # pdftotext ends every page with a form feed
    return [["".join(ch if ch in " \n" else glyphs.get(ord(ch), "\ufffd") for ch in row)
             for row in page.split("\n")] for page in pages]


def _monospace_font():
    return _run("fc-match", "-f", "%{file}", "monospace")


def _glyph_characters(font_path):
    """{glyph number: character} from the font's Unicode character map
    (format 4, the Basic Multilingual Plane)."""
    data = open(font_path, "rb").read()
    tables = {data[12 + 16 * i:16 + 16 * i]: struct.unpack_from(">I", data, 20 + 16 * i)[0]
              for i in range(struct.unpack_from(">H", data, 4)[0])}
    cmap = tables[b"cmap"]
    for i in range(struct.unpack_from(">H", data, cmap + 2)[0]):
        platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
        if (platform, encoding) == (3, 1):
            return _format4(data, cmap + offset)
    raise ValueError(f"{font_path} has no Unicode character map")


def _format4(data, at):
    segments = struct.unpack_from(">H", data, at + 6)[0] // 2
    ends = struct.unpack_from(f">{segments}H", data, at + 14)
    starts = struct.unpack_from(f">{segments}H", data, at + 16 + 2 * segments)
    deltas = struct.unpack_from(f">{segments}h", data, at + 16 + 4 * segments)
    range_at = at + 16 + 6 * segments
    glyphs = {}
    for i in range(segments):
        range_offset = struct.unpack_from(">H", data, range_at + 2 * i)[0]
        for code in range(starts[i], min(ends[i], 0xFFFE) + 1):
            if range_offset == 0:
                glyph = (code + deltas[i]) & 0xFFFF
            else:
                glyph = struct.unpack_from(
                    ">H", data, range_at + 2 * i + range_offset + 2 * (code - starts[i]))[0]
                glyph = (glyph + deltas[i]) & 0xFFFF if glyph else 0
            if glyph:
                glyphs.setdefault(glyph, chr(code))
    return glyphs
