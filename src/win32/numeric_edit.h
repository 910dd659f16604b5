// A numeric field's edit that takes only what its up-down's range allows.
#pragma once

#include <windows.h>

namespace velmarch::win32 {

// Refuses, with a beep, every typed character and every paste that would leave the edit holding
// anything but the digits of a number within the range of its up-down spin: a field that showed
// "x5-" while it served 0 misled the operator. Erasing stays free; an empty edit keeps the
// up-down's position until the field is left.
void KeepToRange(HWND edit, HWND spin);

}  // namespace velmarch::win32
