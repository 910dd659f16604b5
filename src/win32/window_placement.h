// Where the dialogs open: centred, and kept within the work area of their monitor.
#pragma once

#include <windows.h>

namespace velmarch::win32 {

// Centres a window in the work area of the monitor it opens on.
void CentreOnMonitor(HWND window);
// Centres a window over its owner; one without an owner goes to the centre of its monitor.
void CentreOnOwner(HWND window);

}  // namespace velmarch::win32
