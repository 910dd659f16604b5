# The Windows program's answers to its command line, run under Wine with standard output and error
# captured, so that it writes there rather than in a message box: the same texts as on Linux, the
# option named as typed, a format refused with the core's sentence, a refused teams file, one program
# name, and --mqtt listed only where the build has MQTT.
# Usage: cmake -DWINE=wine64 -DPROGRAM=velmarch.exe -DWITH_MQTT=ON|OFF -P windowed_command_line.cmake

# Runs the program with the given arguments; fails unless its status and both texts are as expected.
function(expect_answer status_expected output_expected error_expected)
  execute_process(COMMAND ${WINE} ${PROGRAM} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE error TIMEOUT 120)
  if(NOT status STREQUAL status_expected OR NOT output STREQUAL output_expected OR NOT error STREQUAL error_expected)
    message(FATAL_ERROR "velmarch ${ARGN}: status ${status} (expected ${status_expected})\n"
                        "standard output:\n${output}\nexpected:\n${output_expected}\n"
                        "standard error:\n${error}\nexpected:\n${error_expected}")
  endif()
endfunction()

expect_answer(2 "" "velmarch: Unknown option '--bogus'.\nTry 'velmarch --help'.\n" --bogus)
expect_answer(2 "" "velmarch: Unknown option '-x'.\nTry 'velmarch --help'.\n" -x)
expect_answer(0 "velmarch 1.0.0.1\n" "" --version)
execute_process(COMMAND ${WINE} ${PROGRAM} --format 2x99 RESULT_VARIABLE status ERROR_VARIABLE error TIMEOUT 120)
if(NOT status EQUAL 2 OR NOT error MATCHES "^velmarch: Invalid format '2x99': give NxM.*\nTry 'velmarch --help'.\n$")
  message(FATAL_ERROR "velmarch --format 2x99: status ${status} (expected 2), the core's refusal expected:\n${error}")
endif()

# A teams file is read at start as on Linux: a refused one is named with its line and reason.
file(WRITE teams-refused.json "{\n  \"home\": {\"name\": \"Northfield Rovers\", \"colour\": \"blue\"},\n"
                              "  \"away\": {\"name\": \"Southbank\"}\n}\n")
expect_answer(2 "" "velmarch: teams-refused.json line 2: \"colour\" must be a colour \"#rrggbb\"\n"
              --port 0 --teams teams-refused.json)
file(REMOVE teams-refused.json)

execute_process(COMMAND ${WINE} ${PROGRAM} --help RESULT_VARIABLE status OUTPUT_VARIABLE help TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT help MATCHES "^Usage: velmarch \\[options\\]\n.*\n  --port <N>  ")
  message(FATAL_ERROR "velmarch --help: status ${status}, the help in columns under one program name expected:\n${help}")
endif()
# Windows users ask with /? and get the same help.
expect_answer(0 "${help}" "" "/?")
string(FIND "${help}" "--mqtt" mqtt_listed)
if(WITH_MQTT AND mqtt_listed EQUAL -1)
  message(FATAL_ERROR "a build with MQTT must list --mqtt:\n${help}")
elseif(NOT WITH_MQTT)
  if(NOT mqtt_listed EQUAL -1)
    message(FATAL_ERROR "a build without MQTT must not list --mqtt:\n${help}")
  endif()
  expect_answer(2 "" "velmarch: --mqtt is not available in this build\nTry 'velmarch --help'.\n"
                --mqtt mqtt://127.0.0.1/pitch-1)
endif()
