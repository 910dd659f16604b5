// --control KEYFILE at start-up: the key that every control request must carry, kept in a file only
// its owner can read, never on the command line.
#pragma once

#include <filesystem>
#include <string>

namespace velmarch {

// The key, or why the program must not start (the key empty then).
struct ControlKeyLoad {
  std::string key;
  std::string error;
};

// Reads the key from file, surrounding white space ignored; where there is no such file, makes one
// with a fresh random key of 160 bits from the system's secure generator, readable by its owner only.
// Refuses an empty or unreadable file, a key that is not one run of visible ASCII characters and, on
// POSIX systems, a file that other users can read.
ControlKeyLoad LoadOrCreateControlKey(const std::filesystem::path& file);

}  // namespace velmarch
