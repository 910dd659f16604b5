// The Linux system the tests run on, also as seen from a Windows test program under Wine: its
// folders, and on Wine shell scripts run there.
#pragma once

#include <filesystem>
#include <string>

namespace velmarch::test {

// A new private folder named after stem in the temporary folder (/tmp under Wine), as a path of the
// host; empty on failure.
std::string MakeHostFolder(const std::string& stem);

// How this program opens a host path: the path itself, or under Wine the same file on drive Z:.
std::filesystem::path NativePath(const std::string& hostPath);

#ifdef _WIN32
// Whether the program runs under Wine, whose host can run Linux programs for it.
bool UnderWine();

// Runs a shell script on the host with its output discarded and waits, bounded, until it has ended;
// its exit status, or -1 when it could not be started or did not end in time. Its files are kept in folder.
int RunHostScript(const std::string& folder, const std::string& script);
#endif

}  // namespace velmarch::test
