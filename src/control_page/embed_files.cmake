# Writes the page and the files it loads into a C++ source, each as a raw string literal:
# cmake -DPAGE_FILE=... -DFILES="a.js;b.css" -DTEMPLATE=... -DOUTPUT=... -P embed_files.cmake
# A raw string cannot hold its own closing sequence, so a file that contains it stops the build
# instead of producing a source that does not compile, or worse, one that does.
set(closing ")velmarch_page\"")
function(read_checked file into)
  file(READ "${file}" text)
  string(FIND "${text}" "${closing}" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the sequence ${closing} that ends the embedded string")
  endif()
  set(${into} "${text}" PARENT_SCOPE)
endfunction()

read_checked("${PAGE_FILE}" PAGE)
set(FILE_TABLE "")
foreach(path IN LISTS FILES)
  read_checked("${path}" body)
  get_filename_component(name "${path}" NAME)
  string(APPEND FILE_TABLE "      {\"${name}\", R\"velmarch_page(${body})velmarch_page\"},\n")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
