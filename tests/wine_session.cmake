# One Wine session for the whole test run, in the prefix the test preset names (WINEPREFIX): the setup
# test makes the prefix when it is missing and keeps Wine's server and services up, so no test pays
# for them; the cleanup test ends them.
get_filename_component(wine_directory ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
find_program(WINESERVER NAMES wineserver PATHS ${wine_directory} /usr/lib/wine REQUIRED)

set(wine_session ${CMAKE_CURRENT_SOURCE_DIR}/wine_session.sh)
set(wine_log ${CMAKE_CURRENT_BINARY_DIR}/wine_session.log)
add_test(NAME wine_session_start COMMAND ${wine_session} start ${WINESERVER} ${CMAKE_CROSSCOMPILING_EMULATOR} ${wine_log})
add_test(NAME wine_session_end COMMAND ${wine_session} end ${WINESERVER} ${CMAKE_CROSSCOMPILING_EMULATOR} ${wine_log})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session TIMEOUT 300)
set_tests_properties(wine_session_end PROPERTIES FIXTURES_CLEANUP wine_session)
