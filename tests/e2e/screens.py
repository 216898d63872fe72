"""What Zobira's own screens hold, for the end-to-end tests: the fixed texts,
the dialog's prompts, and helpers that compare rows of cells with their
colours."""

from harness import text_of

NORMAL = 0x17  # light grey on blue
LIGHT_GREEN = 0x1A
LIGHT_RED = 0x1C
YELLOW = 0x1E

# The introduction, rows 1 to 11.
INTRO = [
    "   Congratulations on your impending new addition to your family. This",
    "program can help you choose a name for your new baby. To benefit from this",
    "program, you should have an idea as to the initials that you would like your",
    "new baby to have (both male and female if you don't know what is coming!).",
    "Enter the first and middle initials  (or space for no middle initial)",
    "you want, as well as your last name. The software will take care of the rest.",
    "You can either see your selections on the screen, or send your output to a",
    "printer.",
    "",
    "",
    "Enough talk.... let's begin!",
]

# The dialog's questions as they stand on the screen: pieces of text and
# their attributes, then the attribute of the blanks that clear the row.
FIRST = ([("Enter an initial for your child's first name: ", NORMAL)], YELLOW)
MIDDLE = ([("Enter an initial for your child's middle name (or space for none): ", NORMAL)],
          YELLOW)
LAST = ([("Enter your family's last name: ", NORMAL)], YELLOW)
SEX = ([("Do you want to look for Male or Female names (", NORMAL), ("M", LIGHT_GREEN),
        ("ale/", NORMAL), ("F", LIGHT_GREEN), ("emale)? ", NORMAL)], YELLOW)
CONFIRM = ([("Is this what you had in mind (", NORMAL), ("Y", LIGHT_GREEN), ("es/", NORMAL),
            ("N", LIGHT_GREEN), ("o)? ", NORMAL)], NORMAL)
DEST = ([("Where do you want to send your output (", NORMAL), ("S", LIGHT_GREEN),
         ("creen/", NORMAL), ("P", LIGHT_GREEN), ("rinter)? ", NORMAL)], NORMAL)

HAND_OVER = "Now the fun starts! Let's see what names you have to choose from."
PAGE_PROMPT = "Press ESC to exit or any key to continue..."
END_PROMPT = "Press any key to continue..."

FAREWELL = [
    "I sure hope this helps you in deciding what you would like to name your",
    "child. I'm sure these lists have given you alot to think about.",
    "Take your time... it is a big decision to make. Your child will live with",
    "it forever!",
]
GOOD_LUCK = "Good Luck and thanks......"


def prompt(question):
    """A question's prompt as text."""
    return "".join(text for text, _ in question[0])


def asked(question, answer=""):
    """A question's row with `answer` typed after it, as (pieces, blank
    attribute)."""
    pieces, blank = question
    return pieces + [(answer, YELLOW)], blank


def summary(chosen, sex):
    """The summary row, as (pieces, blank attribute): `chosen` is the
    initials and last name as the dialog prints them."""
    return [("You have chosen ", NORMAL), (chosen + " ", YELLOW), ("for your ", NORMAL),
            (sex, NORMAL)], NORMAL


def shown(row):
    """A row of (pieces, blank attribute) as text, trailing blanks removed."""
    return "".join(text for text, _ in row[0]).rstrip(" ")


def coloured(row):
    """A row of cells as (character, attribute) pairs."""
    return [(cell.ch, cell.attr()) for cell in row]


def expected_cells(pieces, blank=NORMAL, width=80):
    """(character, attribute) pairs of a row holding `pieces` (text,
    attribute) from column 1, blanks of attribute `blank` after them."""
    cells = [(ch, attr) for text, attr in pieces for ch in text]
    return cells + [(" ", blank)] * (width - len(cells))


def answer_dialog(term, *answers):
    """Waits for the first question and types the answers, each with Enter."""
    term.wait_for(prompt(FIRST).rstrip())
    term.type("".join(answer + "\r" for answer in answers))


def check_closing_screen(test, cells):
    """Checks the closing screen as the program leaves it: the farewell, the
    maker's note, the address in light red and the good wishes, on blue,
    down to the row of the good wishes."""
    rows = [text_of(row) for row in cells]
    test.assertEqual(20, len(rows))
    test.assertEqual(FAREWELL + [""], rows[:5])
    note = rows[5:12]
    test.assertTrue(all(0 < len(line) < 80 for line in note), note)
    test.assertEqual("", rows[12])
    test.assertEqual("               Quillmarch", rows[13])
    for row, text in zip(cells[13:16], rows[13:16]):
        test.assertTrue(text.startswith(" " * 15) and 15 < len(text) <= 15 + 64, text)
        test.assertEqual(expected_cells([(text, LIGHT_RED)], LIGHT_GREEN), coloured(row))
    test.assertEqual(["", "", "", GOOD_LUCK], rows[16:])
    for y in (*range(0, 13), *range(16, 20)):
        test.assertEqual(expected_cells([(rows[y], LIGHT_GREEN)], LIGHT_GREEN),
                         coloured(cells[y]), f"row {y + 1}")
