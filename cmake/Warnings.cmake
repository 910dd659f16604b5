# One interface target that every project target links, so the warning set lives in one place.
add_library(velmarch_warnings INTERFACE)
target_compile_options(velmarch_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${VELMARCH_WARNINGS_AS_ERRORS}>:-Werror>)
