#include "period_box_settling.h"

namespace velmarch::win32 {

void PeriodBoxSettling::Attach(HWND dialog, HWND box) {
  m_dialog = dialog;
  m_box = box;
}

void PeriodBoxSettling::OnNotification(WORD code) {
  switch (code) {
    case CBN_DROPDOWN:
      m_listOpen = true;
      m_atDropDown = Selection();
      break;
    case CBN_SELENDOK:
      m_chosen = m_listOpen;
      break;
    case CBN_SELENDCANCEL:
      // Esc or a click elsewhere: the walk counts for nothing, and the box shows what it showed.
      if (m_listOpen && m_atDropDown >= 0) SendMessageW(m_box, CB_SETCURSEL, m_atDropDown, 0);
      m_chosen = false;
      break;
    case CBN_CLOSEUP:
      m_listOpen = false;
      if (m_chosen) Settle();
      break;
    case CBN_SELCHANGE:
      // Inside the open list this is the walk; only a closed box's change is a choice.
      if (SendMessageW(m_box, CB_GETDROPPEDSTATE, 0, 0) == FALSE) Settle();
      break;
    default:
      break;
  }
}

// A choice made in the list counts even for the entry already shown (it restarts the period); a
// closed box counts only when its selection moved.
bool PeriodBoxSettling::TakeSettled() {
  const bool settled = m_chosen || Selection() != m_shown;
  m_posted = false;
  m_chosen = false;
  return settled;
}

void PeriodBoxSettling::Remember() { m_shown = Selection(); }

int PeriodBoxSettling::Selection() const { return static_cast<int>(SendMessageW(m_box, CB_GETCURSEL, 0, 0)); }

void PeriodBoxSettling::Settle() {
  if (m_posted) return;
  m_posted = PostMessageW(m_dialog, kSettledMessage, 0, 0) != FALSE;
}

}  // namespace velmarch::win32
