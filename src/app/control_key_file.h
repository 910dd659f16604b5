// --control KEYFILE at start-up: the key that every control request must carry, kept in a file only
// its owner can read, never on the command line.
#pragma once

#include <filesystem>
#include <string>

#include "refusal.h"

namespace velmarch {

// The key, or why the program must not start.
using ControlKeyLoad = Result<std::string>;

// Reads the key from file, a leading UTF-8 byte order mark and surrounding white space ignored;
// where there is no such file, makes one (and its missing folders, private to the user) with a fresh
// random key of 160 bits from the system's secure generator, readable by its owner only. Refuses an
// empty or unreadable file, a key shorter than 16 characters or not one run of visible ASCII
// characters, anything but a regular file and, on POSIX systems, a file of another user, one that
// other users can read or change, or one reached through another user's symbolic link.
ControlKeyLoad LoadOrCreateControlKey(const std::filesystem::path& file);

}  // namespace velmarch
