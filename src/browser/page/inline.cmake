# Puts the page's style, its script (the page's modules bundled into one),
# the short words of initial_words.cmake, the program (its script, and its
# WebAssembly gzipped and in base64) and the popularity table (gzipped, in
# base64) and the worked example's measure (JSON) into the page template:
#   cmake -DTEMPLATE=page.html -DSTYLE=page.css -DSCRIPT=page.js
#         -DWORDS=initial_words.txt -DPROGRAM=zobira.js -DPROGRAM_CODE=zobira.wasm.gz.base64
#         -DTABLE=popularity.dat.gz.base64 -DEXAMPLE=example_extent.json
#         -DOUTPUT=zobira.html -P inline.cmake
foreach(part TEMPLATE STYLE SCRIPT WORDS PROGRAM PROGRAM_CODE TABLE EXAMPLE)
  file(READ ${${part}} ${part}_TEXT)
endforeach()
foreach(part SCRIPT PROGRAM EXAMPLE)
  # A script ends at the first "</script" in it, wherever that stands.
  string(REPLACE "</script" "<\\/script" ${part}_TEXT "${${part}_TEXT}")
endforeach()
# Base64 holds no "<", so neither the table nor the program's code can end
# its element.
string(REPLACE "@ZOBIRA_STYLE@" "${STYLE_TEXT}" page "${TEMPLATE_TEXT}")
string(REPLACE "@ZOBIRA_PAGE_SCRIPT@" "${SCRIPT_TEXT}" page "${page}")
# The words are letters a to z and spaces: they cannot end their element.
string(REPLACE "@ZOBIRA_INITIAL_WORDS@" "${WORDS_TEXT}" page "${page}")
string(REPLACE "@ZOBIRA_PROGRAM_CODE@" "${PROGRAM_CODE_TEXT}" page "${page}")
string(REPLACE "@ZOBIRA_EXAMPLE_EXTENT@" "${EXAMPLE_TEXT}" page "${page}")
string(REPLACE "@ZOBIRA_PROGRAM@" "${PROGRAM_TEXT}" page "${page}")
string(REPLACE "@ZOBIRA_POPULARITY_TABLE@" "${TABLE_TEXT}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
