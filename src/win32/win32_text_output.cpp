#include "win32_text_output.h"

#include <windows.h>

#include <string>

#include "utf16_text.h"

namespace velmarch::win32 {
namespace {

// Whether a handle names something to write to.
bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// The console of the command prompt the program was started from, attached and opened once for the
// program's lifetime (a second attach would fail); null when there is none.
HANDLE ParentConsole() {
  static const HANDLE console =
      AttachConsole(ATTACH_PARENT_PROCESS)
          ? CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)
          : nullptr;
  return console;
}

// A windowed program has no standard handles unless its starter redirected them; it may still
// borrow the console of the command prompt it was started from.
HANDLE OutputHandle(bool isError) {
  const HANDLE standard = GetStdHandle(isError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  return Usable(standard) ? standard : ParentConsole();
}

// Writes to a console in UTF-16, so that the console's code page does not matter, and the bytes
// as they are to a file or pipe.
bool WriteTo(HANDLE handle, std::string_view text) {
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Utf16(text);
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
  }
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

// Writes text where the program's standard output (or error) is; shows boxText in a message box
// when there is nowhere to write.
void Deliver(std::string_view text, std::string_view boxText, bool isError) {
  const HANDLE handle = OutputHandle(isError);
  if (Usable(handle) && WriteTo(handle, text)) return;
  MessageBoxW(nullptr, Utf16(boxText).c_str(), L"Velmarch", MB_OK | (isError ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace

void WindowedOutput::Write(std::string_view text, bool isError) { Deliver(text, text, isError); }

void WindowedOutput::WriteNotice(std::string_view text) {
  const HANDLE handle = OutputHandle(true);
  if (Usable(handle)) WriteTo(handle, text);
}

bool WindowedOutput::OutputIsTerminal() const {
  const HANDLE handle = OutputHandle(false);
  DWORD mode = 0;
  return Usable(handle) && GetConsoleMode(handle, &mode);
}

void WindowedOutput::WriteLaidOut(std::string_view columns, std::string_view stacked) {
  Deliver(columns, stacked, false);
}

}  // namespace velmarch::win32
