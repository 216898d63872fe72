# The words that initials may spell, for the page's name cards: the two- and
# three-letter words of a word list, lower case only (so neither names nor
# abbreviations), one line of words separated by spaces:
#   cmake -DWORDS=/usr/share/dict/american-english -DOUTPUT=initial_words.txt -P initial_words.cmake
if(NOT EXISTS "${WORDS}")
  message(FATAL_ERROR "No word list at ${WORDS}: install Debian's wamerican (tools/install-deps test)")
endif()
file(STRINGS "${WORDS}" words ENCODING UTF-8 REGEX "^[a-z][a-z][a-z]?$")
list(REMOVE_DUPLICATES words)
list(JOIN words " " text)
file(WRITE "${OUTPUT}" "${text}")
