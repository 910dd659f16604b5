#include "operator_console.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "control_page.h"
#include "dialog_template.h"
#include "match_feed.h"
#include "overlay_page.h"

namespace velmarch {
namespace {

// The period question and its caption, as the operator reads them.
constexpr std::wstring_view kStartQuestion = L"Start period now ?";
constexpr std::wstring_view kQuestionCaption = L"Velmarch";
// The window's title while all is well; conditions follow it after a dash.
constexpr std::wstring_view kTitle = L"Velmarch";

// Why the server could not start on port, for the window title.
std::wstring PortTrouble(std::uint16_t port, ListenFailure failure) {
  return L"port " + std::to_wstring(port) + (failure == ListenFailure::kPortInUse ? L" is in use" : L" cannot be opened");
}

// The title's ASCII text for a line of standard error.
std::string Narrow(std::wstring_view text) { return {text.begin(), text.end()}; }

// The tenths field's value for a start instant's milliseconds. Tenths round to the nearest with a
// half going down, so the last 49 ms of a second would give 10; the field ends at 9 and holds 9
// then: the start lies 51 to 99 ms before the confirmation.
int TenthsShown(int milliseconds) { return std::min((milliseconds + 49) / 100, 9); }

// A restored value as a field can hold it.
std::int32_t WithinField(Field field, std::int32_t value) { return std::clamp(value, 0, FieldMaximum(field)); }

}  // namespace

OperatorConsole::OperatorConsole(IOperatorView& view, ClockSource clock) : m_view(view), m_clock(std::move(clock)) {
  m_server.SetFeed(this, MatchJson, VmixJson, OverlayPage());
}

// m_server is destroyed first anyway; stopping here says so and keeps it true whatever the order.
OperatorConsole::~OperatorConsole() { m_server.Stop(); }

void OperatorConsole::AddPublicationListener(PublicationListener listener) {
  m_listeners.push_back(std::move(listener));
}

void OperatorConsole::EnableControl(std::string key) { m_server.SetControl({this, std::move(key), std::string(ControlPage())}); }

// Takes the match as the working copy and the published state; ignored once the dialog is open,
// where the fields would no longer show it.
void OperatorConsole::RestoreMatch(const MatchState& match) {
  if (m_initialized) return;
  MatchState restored = match;
  restored.period = IsRunningPeriod(match.period) ? match.period : 0;
  restored.score1 = WithinField(kScore1Field, match.score1);
  restored.score2 = WithinField(kScore2Field, match.score2);
  restored.additionalMinutes = WithinField(kAdditionalField, match.additionalMinutes);
  // The journal keeps the wall-clock time of the start; the zone says which offset was in force then.
  restored.startUtcOffset = m_clock.OffsetAtLocal(restored.start, m_clock.Read().utcOffset);
  m_period = restored.period;
  m_start = restored.start;
  m_startUtcOffset = restored.startUtcOffset;
  std::lock_guard lock(m_stateMutex);
  m_state = restored;
}

// Fills the fields from the working copy without publishing anything, starts the clock, then the server.
void OperatorConsole::OnInitDialog(std::uint16_t firstPort) {
  m_view.SetPeriodSelection(m_period);
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    m_view.SetFieldRange(static_cast<Field>(field), FieldMaximum(static_cast<Field>(field)));
  }
  const MatchState shown = PublishedMatch();
  // The start-time and score fields notify here; m_initialized is still false, so nothing is published.
  SetStartFields(m_start);
  m_view.SetFieldValue(kAdditionalField, shown.additionalMinutes);
  m_view.SetFieldValue(kScore1Field, shown.score1);
  m_view.SetFieldValue(kScore2Field, shown.score2);
  m_view.SetFieldValue(kPortField, firstPort);
  m_view.SetRunAtPortChecked(true);
  m_initialized = true;
  m_view.StartClockTimer(kClockIntervalMs);
  OnRunAtPort();
}

// Starts the selected period at the moment the operator confirms it; "No time" ends the running one.
void OperatorConsole::OnPeriodSelChange() {
  const int index = m_view.PeriodSelection();
  if (!IsRunningPeriod(index)) {
    m_view.SetPeriodSelection(0);
    SetPeriod(0);
  } else if (Ask(kStartQuestion)) {
    SetPeriod(index);
  } else {
    // No changes nothing: ending the running period on a declined start lost matches on air. The
    // box shows the running period again, which is the entry selected before this one.
    m_view.SetPeriodSelection(m_period);
  }
}

void OperatorConsole::SetPeriod(Period period) {
  m_period = period;
  if (period != 0) {
    // Read after the answer: the period starts when it is confirmed, not when it was selected.
    const ClockReading confirmed = m_clock.Read();
    m_start = confirmed.local;
    m_startUtcOffset = confirmed.utcOffset;
    SetStartFields(m_start);
  }
  PublishPeriodStart();
}

bool OperatorConsole::Ask(std::wstring_view text) {
  m_asking = true;
  const bool yes = m_view.AskYesNo(text, kQuestionCaption);
  m_asking = false;
  return yes;
}

// Hands the fields hour, minute, second and tenths in this order; each change rebuilds the start.
void OperatorConsole::SetStartFields(LocalTicks start) {
  const CalendarFields fields = SplitLocalTicks(start).value_or(CalendarFields{});
  const std::array<std::pair<Field, int>, 4> settings{{{kStartHourField, fields.hour},
                                                       {kStartMinuteField, fields.minute},
                                                       {kStartSecondField, fields.second},
                                                       {kStartTenthsField, TenthsShown(fields.milliseconds)}}};
  bool anyChanged = false;
  for (const auto& [field, value] : settings) {
    anyChanged = anyChanged || FieldValue(field) != value;
    m_view.SetFieldValue(field, value);
  }
  // A field set to the value it already holds may stay silent; rebuild once so that the start
  // always ends up at the fields' tenth of a second, not at the raw millisecond of the clock.
  if (!anyChanged) OnStartTimeChange();
}

// Moves the start instant within its date to the time the four start-time fields show.
void OperatorConsole::OnStartTimeChange() {
  if (!m_initialized) return;
  CalendarFields fields = SplitLocalTicks(m_start).value_or(CalendarFields{});
  fields.hour = static_cast<std::uint16_t>(FieldValue(kStartHourField));
  fields.minute = static_cast<std::uint16_t>(FieldValue(kStartMinuteField));
  fields.second = static_cast<std::uint16_t>(FieldValue(kStartSecondField));
  fields.milliseconds = static_cast<std::uint16_t>(FieldValue(kStartTenthsField) * 100);
  m_start = ComposeLocalTicks(fields).value_or(m_start);
  // The fields show wall-clock time; near a daylight-saving change the offset of the one before
  // serves where the zone allows both.
  m_startUtcOffset = m_clock.OffsetAtLocal(m_start, m_startUtcOffset);
  PublishStart();
}

// Publishes both scores on every change of either score field.
void OperatorConsole::OnScoreChange() {
  if (!m_initialized) return;
  PublishScores(FieldValue(kScore1Field), FieldValue(kScore2Field));
}

// Announces the additional minutes the field shows.
void OperatorConsole::OnUpdateAdditionalTime() { PublishAdditionalMinutes(FieldValue(kAdditionalField)); }

// Recomputes the clock face from the working copy and the wall clock; any timer refreshes it.
void OperatorConsole::OnTimer() {
  const ClockReading reading = m_clock.Read();
  m_view.SetClockText(ClockText(m_period, m_start, InOffset(reading, m_startUtcOffset)));
  ShowTitle();
  if (ClockStepped(reading) && m_period != 0) PublishClockStep();
}

// Compares UTC with the monotonic clock, which no setting moves; a daylight-saving change moves neither.
bool OperatorConsole::ClockStepped(const ClockReading& reading) {
  const LocalTicks lead = reading.local - reading.utcOffset - reading.monotonic;
  const bool stepped = m_wallClockLead && std::llabs(lead - *m_wallClockLead) > kClockStepTolerance;
  m_wallClockLead = lead;
  return stepped;
}

// Starts the server on the port field's value while the box is checked, and stops it otherwise. A
// ticked box over a server that did not start looked like a working feed: a failure unticks it.
void OperatorConsole::OnRunAtPort() {
  if (m_view.RunAtPortChecked()) {
    const auto port = static_cast<std::uint16_t>(FieldValue(kPortField));
    if (m_server.Start(this, port)) {
      m_view.EnablePortField(false);
      m_portTrouble.clear();
      ShowTitle();
      return;
    }
    m_view.SetRunAtPortChecked(false);
    m_portTrouble = PortTrouble(port, m_server.StartFailure());
    const std::string line = Narrow(m_portTrouble) + "; nothing is served";
    for (const NoticeListener& listener : m_noticeListeners) listener(line);
  }
  m_view.EnablePortField(true);
  m_server.Stop();
  ShowTitle();
}

void OperatorConsole::AddNoticeListener(NoticeListener listener) { m_noticeListeners.push_back(std::move(listener)); }

std::shared_ptr<DeskConditions> OperatorConsole::Conditions() const { return m_conditions; }

void OperatorConsole::ShowTitle() {
  std::wstring title(kTitle);
  if (!m_portTrouble.empty()) title += L" - " + m_portTrouble;
  if (m_conditions->BrokerOffline()) title += L" - broker offline";
  if (title == m_shownTitle) return;
  m_shownTitle = title;
  m_view.SetWindowTitle(title);
}

void OperatorConsole::OnDestroy() { m_server.Stop(); }

int OperatorConsole::FieldValue(Field field) const { return m_view.FieldValue(field); }

std::uint16_t OperatorConsole::ServerPort() const { return m_server.BoundPort(); }

MatchState OperatorConsole::PublishedMatch() {
  std::lock_guard lock(m_stateMutex);
  return m_state;
}

void OperatorConsole::PublishPeriodStart() {
  Publish([this](MatchState& state) {
    state.period = m_period;
    state.start = m_start;
    state.startUtcOffset = m_startUtcOffset;
  });
}

void OperatorConsole::PublishStart() {
  Publish([this](MatchState& state) {
    state.start = m_start;
    state.startUtcOffset = m_startUtcOffset;
  });
}

void OperatorConsole::PublishScores(std::int32_t first, std::int32_t second) {
  Publish([first, second](MatchState& state) {
    state.score1 = first;
    state.score2 = second;
  });
}

void OperatorConsole::PublishAdditionalMinutes(std::int32_t minutes) {
  Publish([minutes](MatchState& state) { state.additionalMinutes = minutes; });
}

void OperatorConsole::PublishClockStep() { Publish([](MatchState&) {}); }

void OperatorConsole::Publish(const std::function<void(MatchState&)>& change) {
  MatchState published;
  {
    std::lock_guard lock(m_stateMutex);
    change(m_state);
    published = m_state;
  }
  m_server.NotifyStateChanged();
  for (const PublicationListener& listener : m_listeners) listener(published);
}

std::string OperatorConsole::GetState() {
  const MatchState state = PublishedMatch();
  // The clock is read outside the lock, and only when the report needs it.
  const LocalTicks now = state.period != 0 ? SnapshotAt(state, m_clock.Read()).now : 0;
  return StateText(state, now);
}

MatchSnapshot OperatorConsole::GetMatchSnapshot() {
  const MatchState state = PublishedMatch();
  return SnapshotAt(state, m_clock.Read());
}

}  // namespace velmarch
