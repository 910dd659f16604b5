// Prints the text of the question the operator dialog has open, for the tests that drive the real
// dialog under Wine: the question is a top-level window captioned "Velmarch" with a Yes button, and
// its text is the one static control there that holds text. Exits 1, printing nothing, while no
// question is open.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

#include "utf16_text.h"

namespace {

// The longest text read from a control; the questions are far shorter.
constexpr int kLongestText = 1024;

// A window's text, read with WM_GETTEXT, which the system carries across processes.
std::wstring TextOf(HWND window) {
  wchar_t text[kLongestText] = {};
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, kLongestText, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                          &copied) == 0) {
    return {};
  }
  return std::wstring(text, copied);
}

// Keeps the first static control with text; the question's icon is a static control without one.
BOOL CALLBACK TakeStaticText(HWND child, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(child, className, 16);
  if (lstrcmpiW(className, L"Static") != 0) return TRUE;
  std::wstring text = TextOf(child);
  if (text.empty()) return TRUE;
  *reinterpret_cast<std::wstring*>(found) = std::move(text);
  return FALSE;
}

// Stops at the question: captioned "Velmarch" and with a Yes button, which the dialog has not.
BOOL CALLBACK FindQuestion(HWND window, LPARAM found) {
  if (!IsWindowVisible(window) || TextOf(window) != L"Velmarch" || GetDlgItem(window, IDYES) == nullptr) return TRUE;
  EnumChildWindows(window, TakeStaticText, found);
  return reinterpret_cast<std::wstring*>(found)->empty();
}

}  // namespace

int main() {
  std::wstring question;
  EnumWindows(FindQuestion, reinterpret_cast<LPARAM>(&question));
  if (question.empty()) return 1;
  const std::string text = velmarch::win32::Utf8(question);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
