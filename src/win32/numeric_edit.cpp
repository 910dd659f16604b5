#include "numeric_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "dialog_template.h"

namespace velmarch::win32 {
namespace {

// Any subclass id of ours; the procedure is what tells the subclasses apart.
constexpr UINT_PTR kRangeGuardId = 1;

// The edit's whole text.
std::wstring TextOf(HWND edit) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The edit's text as it would be with its selection replaced by insert.
std::wstring WithSelectionReplaced(HWND edit, const std::wstring& insert) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = TextOf(edit);
  return text.substr(0, start) + insert + text.substr(std::min<std::size_t>(end, text.size()));
}

// The clipboard's text, or nothing when it holds none.
std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Whether the text fits the top of the spin's range, by the rule every field keeps.
bool FitsRange(HWND spin, const std::wstring& text) {
  int low = 0;
  int high = 0;
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  return FieldTextFits(std::wstring_view(text), high);
}

// Lets through what keeps the edit within the range; control characters (Backspace, Ctrl+V,
// which arrives again as WM_PASTE) go on to the edit.
LRESULT CALLBACK RangeGuard(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR spin) {
  const HWND upDown = reinterpret_cast<HWND>(spin);
  bool refused = false;
  if (message == WM_CHAR && wParam >= L' ') {
    refused = !FitsRange(upDown, WithSelectionReplaced(edit, std::wstring(1, static_cast<wchar_t>(wParam))));
  } else if (message == WM_PASTE) {
    refused = !FitsRange(upDown, WithSelectionReplaced(edit, ClipboardText(edit)));
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(edit, RangeGuard, kRangeGuardId);
  }
  if (!refused) return DefSubclassProc(edit, message, wParam, lParam);
  MessageBeep(MB_OK);
  return 0;
}

}  // namespace

void KeepToRange(HWND edit, HWND spin) {
  SetWindowSubclass(edit, RangeGuard, kRangeGuardId, reinterpret_cast<DWORD_PTR>(spin));
}

}  // namespace velmarch::win32
