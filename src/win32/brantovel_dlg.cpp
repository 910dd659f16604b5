#include "brantovel_dlg.h"

#include <memory>
#include <string>
#include <utility>

#include "dialog_template.h"
#include "resource.h"
#include "utf16_text.h"
#include "window_placement.h"

namespace velmarch::win32 {
namespace {

// The About box opens centred over the dialog; OK, Esc and its close box end it.
INT_PTR CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CentreOnOwner(window);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(window, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The WM_COMMAND code of a notification of the template's controls.
constexpr WORD CommandCode(Notification notification) {
  switch (notification) {
    case Notification::kSelectionChanged:
      return CBN_SELCHANGE;
    case Notification::kTextChanged:
      return EN_CHANGE;
    default:
      return BN_CLICKED;
  }
}

}  // namespace

CBrantovelDlg::CBrantovelDlg(std::uint16_t firstPort, ClockSource clock)
    : m_firstPort(firstPort),
      m_instance(GetModuleHandleW(nullptr)),
      m_hIcon(LoadIconW(m_instance, MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_console(*this, std::move(clock)) {}

INT_PTR CBrantovelDlg::DoModal() {
  return DialogBoxParamW(m_instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, &CBrantovelDlg::DialogProc,
                         reinterpret_cast<LPARAM>(this));
}

HWND CBrantovelDlg::Create() {
  return CreateDialogParamW(m_instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, &CBrantovelDlg::DialogProc,
                            reinterpret_cast<LPARAM>(this));
}

// Finds the dialog object of the window and hands it the message; those before WM_INITDIALOG get
// the default processing.
INT_PTR CALLBACK CBrantovelDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    reinterpret_cast<CBrantovelDlg*>(lParam)->m_hWnd = window;
    SetWindowLongPtrW(window, DWLP_USER, lParam);
  }
  auto* dialog = reinterpret_cast<CBrantovelDlg*>(GetWindowLongPtrW(window, DWLP_USER));
  return dialog == nullptr ? FALSE : dialog->OnMessage(message, wParam, lParam);
}

// The message map; FALSE leaves a message to the dialog manager's default processing.
INT_PTR CBrantovelDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_SYSCOMMAND:
      return OnSysCommand(wParam);
    case WM_PAINT:
      return OnPaint();
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(m_hIcon);
    case WM_DESTROY:
      m_console.OnDestroy();
      return FALSE;
    case WM_TIMER:
      // Whatever its id: every tick that reaches the dialog refreshes the face.
      m_console.OnTimer();
      return TRUE;
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case kPostedTaskMessage:
      RunPostedTask(lParam);
      return TRUE;
    case WM_CLOSE:
      // The close box, Alt+F4 and the window menu's Close; the dialog manager would turn this into
      // IDCANCEL, which Esc sends too.
      EndDialog(m_hWnd, IDCANCEL);
      return TRUE;
    case PeriodBoxSettling::kSettledMessage:
      OnPeriodSettled();
      return TRUE;
    default:
      return FALSE;
  }
}

// The About item, the icons and the period box; then the operator logic fills the fields, starts
// the clock and the server. TRUE puts the focus on the first control in tab order, the period box.
BOOL CBrantovelDlg::OnInitDialog() {
  // The template has no position: it would open in the top-left corner, a second run on the first.
  CentreOnMonitor(m_hWnd);
  AppendAboutItem();
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  const HWND period = Control(IDC_PERIOD);
  for (const std::string& name : PeriodEntries()) {
    SendMessageW(period, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16(name).c_str()));
  }
  SendMessageW(period, CB_SETCURSEL, 0, 0);
  PrepareControls();
  m_periodBox.Attach(m_hWnd, period);
  m_console.OnInitDialog(m_firstPort);
  m_periodBox.Remember();
  return TRUE;
}

// A separator and "&About Velmarch..." at the end of this window's own system menu, if it has one.
void CBrantovelDlg::AppendAboutItem() {
  const HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE);
  if (systemMenu == nullptr) return;
  const wchar_t* text = nullptr;
  // With a null buffer and no length, LoadString points at the resource's own text.
  const int length = LoadStringW(m_instance, IDS_ABOUTBOX, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0) return;
  const std::wstring item(text, static_cast<std::size_t>(length));
  AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, item.c_str());
}

// Shows the About box for its item; every other command keeps its default processing.
bool CBrantovelDlg::OnSysCommand(WPARAM command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
  DialogBoxParamW(m_instance, MAKEINTRESOURCEW(IDD_ABOUTBOX), m_hWnd, AboutProc, 0);
  return true;
}

// Draws the icon centred in the client area of the minimised window.
bool CBrantovelDlg::OnPaint() {
  if (!IsIconic(m_hWnd)) return false;
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(m_hWnd, &paint);
  SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  const int cx = GetSystemMetrics(SM_CXICON);
  const int cy = GetSystemMetrics(SM_CYICON);
  RECT client;
  GetClientRect(m_hWnd, &client);
  const int x = (client.right - client.left - cx + 1) / 2;
  const int y = (client.bottom - client.top - cy + 1) / 2;
  DrawIcon(dc, x, y, m_hIcon);
  EndPaint(m_hWnd, &paint);
  return true;
}

// Runs and frees a task that PostToUiThread queued.
void CBrantovelDlg::RunPostedTask(LPARAM task) {
  const std::unique_ptr<std::function<void()>> owned(reinterpret_cast<std::function<void()>*>(task));
  (*owned)();
}

// Enter (IDOK) and Esc (IDCANCEL) do nothing: typing a score and pressing Enter, or one Esc, would
// end the program and take the feed off air. The rest reach the operator logic.
bool CBrantovelDlg::OnCommand(WORD id, WORD code) {
  if (id == IDOK || id == IDCANCEL) return true;
  if (OnFieldNotification(id, code)) return true;
  // The period box asks once its choice is settled, not at every step through its open list.
  if (id == IDC_PERIOD) {
    m_periodBox.OnNotification(code);
    return true;
  }
  // The template says which handler, if any, a control's notification reaches.
  const DialogControl* control = ControlWithId(id);
  if (control == nullptr) return false;
  const bool handled = control->handler != nullptr && code == CommandCode(NotificationOf(control->kind));
  if (handled) (m_console.*control->handler)();
  ReportEdit(*control, code);
  return handled;
}

// Every EN_CHANGE of a field's edit outside the program's own settings: a key, a paste, or a step
// of its up-down, which writes the edit itself.
void CBrantovelDlg::ReportEdit(const DialogControl& control, WORD code) {
  if (control.kind == ControlKind::kNumericEdit && code == EN_CHANGE && !m_settingField) {
    m_console.OnFieldEdited(control.field);
  }
}

// The operator has settled on a period-box entry: start a period, end it, or keep it as it is.
void CBrantovelDlg::OnPeriodSettled() {
  if (m_periodBox.TakeSettled()) m_console.OnPeriodSelChange();
  m_periodBox.Remember();
}

}  // namespace velmarch::win32
