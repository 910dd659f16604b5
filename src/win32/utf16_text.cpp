#include "utf16_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace velmarch::win32 {
namespace {

// The length a conversion call takes: an int, which no text the program shows comes near.
int CallLength(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

// Without MB_ERR_INVALID_CHARS a malformed sequence is replaced, never refused.
std::wstring Utf16(std::string_view text) {
  const int size = CallLength(text.size());
  if (size == 0) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  const int size = CallLength(text.size());
  if (size == 0) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace velmarch::win32
