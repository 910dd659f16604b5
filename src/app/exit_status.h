// The program's exit statuses, the same in every front end.
#pragma once

namespace velmarch {

// The dialog has ended, or --help or --version has been answered.
inline constexpr int kExitNormally = 0;
// Windows Sockets could not be started; the operator has been told in a message box.
inline constexpr int kExitSocketsFailed = 1;
// The dialog has ended, but the journal does not hold the match as it ended; the line on standard
// error says what is missing.
inline constexpr int kExitNotSaved = 1;
// A refused command line, or a journal or broker publication that cannot be kept; the reason is on
// standard error.
inline constexpr int kExitRefused = 2;

}  // namespace velmarch
