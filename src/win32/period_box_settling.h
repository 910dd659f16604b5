// The period box's notifications reduced to the moment the operator settles on an entry.
#pragma once

#include <windows.h>

namespace velmarch::win32 {

// While its drop-down list is open, the period box selects each entry the arrow keys pass and says
// so with CBN_SELCHANGE; asking "Start period now ?" there stopped the walk at the first entry. The
// question belongs to the moment the list closes with a choice, or the closed box's selection
// changes. The notifications of one action arrive in an order that differs between systems (a click
// in the list sends CBN_CLOSEUP before or after CBN_SELCHANGE), so each of them only posts one
// message, and the dialog asks once when it arrives.
class PeriodBoxSettling {
 public:
  // Posted to the dialog once the operator has settled on an entry.
  static constexpr UINT kSettledMessage = WM_APP + 1;

  // The dialog that receives kSettledMessage and its period box.
  void Attach(HWND dialog, HWND box);
  // Takes one CBN_ notification of the box.
  void OnNotification(WORD code);
  // Takes kSettledMessage: true when the operator's choice is to be handled now.
  bool TakeSettled();
  // Notes the entry the box shows once the choice has been handled (or at opening).
  void Remember();

 private:
  int Selection() const;
  // Posts kSettledMessage unless one is already on its way.
  void Settle();

  HWND m_dialog = nullptr;
  HWND m_box = nullptr;
  // The entry shown when the operator last settled, and when the list last opened.
  int m_shown = -1;
  int m_atDropDown = -1;
  // The list is open, was closed with a choice, and a settled message is on its way.
  bool m_listOpen = false;
  bool m_chosen = false;
  bool m_posted = false;
};

}  // namespace velmarch::win32
