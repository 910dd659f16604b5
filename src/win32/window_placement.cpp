#include "window_placement.h"

#include <algorithm>

namespace velmarch::win32 {
namespace {

// The part of a window's monitor that the taskbar and docked bars leave free.
RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

// The start of a span of the given length centred over [low, high), pulled back within [workLow,
// workHigh); when it does not fit, its start wins, so that a caption stays within reach.
LONG CentredStart(LONG low, LONG high, LONG length, LONG workLow, LONG workHigh) {
  const LONG centred = low + (high - low - length) / 2;
  return std::max(workLow, std::min(centred, workHigh - length));
}

// Moves the window, frame included, to the centre of area within the work area.
void CentreOver(HWND window, const RECT& area, const RECT& workArea) {
  RECT frame;
  GetWindowRect(window, &frame);
  const LONG x = CentredStart(area.left, area.right, frame.right - frame.left, workArea.left, workArea.right);
  const LONG y = CentredStart(area.top, area.bottom, frame.bottom - frame.top, workArea.top, workArea.bottom);
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CentreOnMonitor(HWND window) {
  const RECT workArea = WorkAreaOf(window);
  CentreOver(window, workArea, workArea);
}

void CentreOnOwner(HWND window) {
  const HWND owner = GetWindow(window, GW_OWNER);
  if (owner == nullptr) {
    CentreOnMonitor(window);
    return;
  }
  RECT ownerFrame;
  GetWindowRect(owner, &ownerFrame);
  CentreOver(window, ownerFrame, WorkAreaOf(owner));
}

}  // namespace velmarch::win32
