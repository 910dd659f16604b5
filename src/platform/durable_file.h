// File operations that survive a crash or a power cut: replace a file atomically and durably,
// move a file aside without ever overwriting another, and check a folder before relying on it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "system_file.h"

#include "refusal.h"

namespace velmarch {

// Where a durable write of file puts its contents first: file's name plus ".tmp", beside it.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

// Where the save before the newest of file is kept: file's name plus ".prev", beside it.
std::filesystem::path PreviousPathFor(const std::filesystem::path& file);

// Renames from to to, replacing to when it exists; or why it failed. Not yet durable: flush the
// folder afterwards.
Result<void> RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes the entries of file's folder, so that renames in it survive a power cut; or why it failed.
Result<void> FlushFolderOf(const std::filesystem::path& file);

// Replaces file with contents so that it holds either the old or the new contents, never a mix,
// even after a power cut: writes the temporary file, flushes it to disk, renames it over file and
// flushes the folder; or why it failed.
Result<void> WriteFileDurably(const std::filesystem::path& file, std::string_view contents);

// Reads a file of at most maxBytes; the contents, or why not.
Result<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

// Renames file to the first free name of file.bad, file.bad.1, file.bad.2, ..., never replacing
// anything that exists; the new name, or why not.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file);

// Whether a file can be created in file's folder, or why not (the folder missing, not a folder,
// not writable). Leaves nothing behind.
Result<void> CheckFolderWritable(const std::filesystem::path& file);

}  // namespace velmarch
