// The Win32 front end's one pair of text conversions: the operator logic speaks UTF-8, the wide
// Windows calls take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace velmarch::win32 {

// UTF-8 as the UTF-16 of the wide calls; a byte that begins no UTF-8 character becomes U+FFFD.
std::wstring Utf16(std::string_view text);

// UTF-16 from the wide calls as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view text);

}  // namespace velmarch::win32
