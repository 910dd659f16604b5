# Writes the page into a C++ source as a raw string literal: cmake -DPAGE_FILE=... -DPAGE_NAME=...
# -DPAGE_HEADER=... -DPAGE_FUNCTION=... -DTEMPLATE=... -DOUTPUT=... [-DCOMMON_FILE=...] -P
# A raw string cannot hold its own closing sequence, so a page that contains it stops the build
# instead of producing a source that does not compile, or worse, one that does.
file(READ "${PAGE_FILE}" PAGE)
# A graphics page takes the script the graphics share where it says so (COMMON_FILE).
if(DEFINED COMMON_FILE)
  file(READ "${COMMON_FILE}" common)
  string(REPLACE "// @GRAPHIC_COMMON@\n" "${common}" PAGE "${PAGE}")
endif()
string(FIND "${PAGE}" ")velmarch_page\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${PAGE_FILE} contains the sequence )velmarch_page\" that ends the embedded string")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
