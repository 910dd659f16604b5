#include "operator_console.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "control_page.h"
#include "dialog_template.h"
#include "json_writing.h"
#include "lineup_page.h"
#include "match_feed.h"
#include "match_phase.h"
#include "match_report.h"
#include "match_result.h"
#include "overlay_page.h"
#include "result_page.h"
#include "statistics_page.h"

namespace velmarch {
namespace {

// The period questions and their caption, as the operator reads them.
constexpr std::string_view kStartQuestion = "Start period now ?";
constexpr std::string_view kQuestionCaption = kDialogCaption;
// The window's title while all is well, the template's caption; conditions follow it after a dash.
constexpr std::string_view kTitle = kDialogCaption;

// Why the server could not start on port, for the window title.
std::string PortTrouble(std::uint16_t port, ListenFailure failure) {
  return "port " + std::to_string(port) + (failure == ListenFailure::kPortInUse ? " is in use" : " cannot be opened");
}

// The question before the running period ends: "End Time 1 now ?".
std::string EndQuestion(Period period) { return "End " + PeriodEntryName(period) + " now ?"; }

// The question before period starts, which says what Yes does to a period with a clock already
// run: the plain one for a period not yet played, "Restart Time 4 from 00:00 ?" for the one that
// runs, and "Time 1 has been played. Start it again from 00:00 ?" for one played before, as its
// kick-off says (the journal keeps it). The shoot-out's kicks are cleared instead.
std::string StartQuestion(Period period, Period running, const MatchEvents& events) {
  const std::string name = PeriodEntryName(period);
  const bool shootout = IsShootoutPeriod(period);
  if (period == running) {
    return shootout ? "Restart the shoot-out? Its kicks are cleared." : "Restart " + name + " from 00:00 ?";
  }
  if (std::ranges::find(events.kickOffs, period, &PeriodKickOff::period) == events.kickOffs.end()) {
    return std::string(kStartQuestion);
  }
  return name + " has been played. Start it again" + (shootout ? "? Its kicks are cleared." : " from 00:00 ?");
}

// The tenths field's value for a start instant's milliseconds. Tenths round to the nearest with a
// half going down, so the last 49 ms of a second would give 10; the field ends at 9 and holds 9
// then: the start lies 51 to 99 ms before the confirmation.
int TenthsShown(int milliseconds) { return std::min((milliseconds + 49) / 100, 9); }

// UTC minus the monotonic clock: it moves only when the wall clock is set.
LocalTicks WallClockLead(const ClockReading& reading) { return reading.local - reading.utcOffset - reading.monotonic; }

// A restored value as a field can hold it.
std::int32_t WithinField(Field field, std::int32_t value) { return std::clamp(value, 0, FieldMaximum(field)); }

// A restored shoot-out as the console could have left it: none where the format has none or the
// match names no period of it, and none that recording, correcting and undoing could not leave.
// Corrections can leave kicks after a decision, so those stay.
Shootout RestoredShootout(const MatchState& match) {
  if (!ActiveFormat().HasPenalties() || (match.period != 0 && !IsRunningPeriod(match.period)) ||
      !match.shootout.begun || !IsKeepableShootout(match.shootout)) {
    return {};
  }
  return match.shootout;
}

// Working records as the state shares them: null while empty, the published copy while unchanged,
// a new copy otherwise, so that a copy once published is never changed.
template <typename Records>
std::shared_ptr<const Records> Shared(const std::shared_ptr<const Records>& published, const Records& working) {
  if (working == Records{}) return nullptr;
  if (published != nullptr && *published == working) return published;
  return std::make_shared<const Records>(working);
}

}  // namespace

OperatorConsole::OperatorConsole(IOperatorView& view, ClockSource clock)
    : m_view(view), m_clock(std::move(clock)), m_shownTitle(kTitle) {
  m_server.SetFeed(this, MatchJson, VmixJson, OverlayPage(),
                   {MatchStreamJson, ReportHtml, ReportCsv, ResultJson, std::string(ResultPage()),
                    std::string(StatisticsPage()), std::string(LineupPage())});
}

// m_server is destroyed first anyway; stopping here says so and keeps it true whatever the order.
OperatorConsole::~OperatorConsole() { m_server.Stop(); }

void OperatorConsole::AddPublicationListener(PublicationListener listener) {
  m_listeners.push_back(std::move(listener));
}

void OperatorConsole::EnableControl(std::string key) {
  ControlSettings settings{this, std::move(key), std::string(ControlPage()), {}};
  for (const ControlPageResource& file : ControlPageResources()) {
    settings.pageFiles.push_back({std::string(file.name), std::string(file.body)});
  }
  m_server.SetControl(std::move(settings));
}

// Takes the match as the working copy and the published state; ignored once the dialog is open,
// where the fields would no longer show it.
void OperatorConsole::RestoreMatch(const MatchState& match, bool startUtcOffsetKnown) {
  if (m_initialized) return;
  MatchState restored = match;
  restored.period = IsRunningPeriod(match.period) ? match.period : 0;
  restored.score1 = WithinField(kScore1Field, match.score1);
  restored.score2 = WithinField(kScore2Field, match.score2);
  restored.additionalMinutes = WithinField(kAdditionalField, match.additionalMinutes);
  restored.additionalPeriod = match.additionalPeriod == restored.period ? restored.period : 0;
  restored.shootout = RestoredShootout(match);
  if (match.teams != nullptr) m_teams = *match.teams;
  restored.teams = Shared(match.teams, m_teams);
  // The journal's goals number its scores; should they disagree, the scores win, as at the desk.
  m_events = EventsOf(match);
  NumberGoals(m_events, 1, restored.score1, "");
  NumberGoals(m_events, 2, restored.score2, "");
  restored.events = Shared(match.events, m_events);
  // A start kept with its offset names one instant, whatever the zone or the season is now: it is
  // shown as this zone's wall-clock time of that instant. An older journal kept only the wall-clock
  // time, and the zone says which offset was in force then; so does a start no calendar can show
  // in this zone (the empty match's 0 west of Greenwich), which is kept as it was.
  const LocalTicks utc = match.start - match.startUtcOffset;
  const LocalTicks here = utc + m_clock.OffsetAt(utc);
  if (startUtcOffsetKnown && here >= 0 && SplitLocalTicks(here)) {
    restored.start = here;
    restored.startUtcOffset = here - utc;
  } else {
    restored.startUtcOffset = m_clock.OffsetAtLocal(restored.start, m_clock.Read().utcOffset);
  }
  m_period = restored.period;
  m_start = restored.start;
  m_startUtcOffset = restored.startUtcOffset;
  m_shootout = restored.shootout;
  std::lock_guard lock(m_stateMutex);
  m_state = restored;
}

// Takes the teams as the working copy and the published state, as RestoreMatch does the match.
void OperatorConsole::SetTeams(const MatchTeams& teams) {
  if (m_initialized) return;
  m_teams = teams;
  std::lock_guard lock(m_stateMutex);
  m_state.teams = Shared(m_state.teams, m_teams);
}

// Fills the fields from the working copy without publishing anything, starts the clock, then the server.
void OperatorConsole::OnInitDialog(std::uint16_t firstPort) {
  m_view.ShowShootoutControls(ActiveFormat().HasPenalties());
  ShowShootout();
  ShowTeamNames();
  m_view.SetPeriodSelection(m_period);
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    m_view.SetFieldRange(static_cast<Field>(field), FieldMaximum(static_cast<Field>(field)));
  }
  const MatchState shown = PublishedMatch();
  // The start-time and score fields notify here; m_initialized is still false, so nothing is published.
  SetStartFields(m_start, m_startUtcOffset);
  m_view.SetFieldValue(kAdditionalField, shown.additionalMinutes);
  m_view.SetFieldValue(kScore1Field, shown.score1);
  m_view.SetFieldValue(kScore2Field, shown.score2);
  m_view.SetFieldValue(kPortField, firstPort);
  m_view.SetRunAtPortChecked(true);
  m_initialized = true;
  m_view.StartClockTimer(kClockIntervalMs);
  OnRunAtPort();
}

// Starts the selected period at the moment the operator confirms it; "No time" ends the running one
// once the operator confirms that too.
void OperatorConsole::OnPeriodSelChange() {
  const int index = m_view.PeriodSelection();
  if (!IsRunningPeriod(index)) {
    m_view.SetPeriodSelection(0);
    // One stray key or wheel notch on the period box must not end a half on air.
    if (m_period == 0 || Ask(EndQuestion(m_period))) {
      SetPeriod(0);
      return;
    }
  } else if (Ask(StartQuestion(index, m_period, m_events))) {
    SetPeriod(index);
    return;
  }
  // No changes nothing: the box shows the running period again, which is the entry selected
  // before this one.
  m_view.SetPeriodSelection(m_period);
}

void OperatorConsole::SetPeriod(Period period) {
  // Read after the answer: the period starts (and the one before it ends) when it is confirmed, not
  // when it was selected.
  const ClockReading confirmed = m_clock.Read();
  if (m_period != 0) {
    RecordPeriodEnd(m_events, confirmed.local, confirmed.utcOffset, FieldValue(kScore1Field),
                    FieldValue(kScore2Field));
  }
  m_period = period;
  if (IsShootoutPeriod(period)) {
    m_shootout = {.begun = true};
  } else if (period != 0) {
    m_shootout = {};
  }
  if (period != 0) {
    m_start = confirmed.local;
    m_startUtcOffset = confirmed.utcOffset;
    SetStartFields(m_start, m_startUtcOffset);
    RecordKickOff(m_events, m_period, m_start, m_startUtcOffset);
    // Away from the period box, where one stray key would choose another entry; an operator
    // already in a field keeps his place.
    if (!m_view.FocusedField()) m_view.FocusField(kScore1Field);
  }
  PublishPeriodStart();
  ShowShootout();
}

// The next kick while the shoot-out runs undecided, else the phase of the match as published.
void OperatorConsole::ShowStatusLine() {
  std::string line;
  if (IsShootoutPeriod(m_period) && !StandingOf(m_shootout).decided) {
    line = NextKickLine(m_shootout, m_teams);
  } else {
    const ClockReading reading = m_clock.Read();
    line = PhaseLine(PhaseOf(PublishedMatch()), reading.local - reading.utcOffset);
  }
  if (line == m_shownStatusLine) return;
  m_shownStatusLine = line;
  m_view.SetStatusLine(line);
}

void OperatorConsole::ShowTeamNames() { m_view.SetTeamNames(m_teams.Team(1).name, m_teams.Team(2).name); }

// A period left running for days reaches minutes no event keeps ("90+2000'"): an event then has none.
std::string OperatorConsole::MinuteNow() const {
  const MatchState working{.period = m_period, .start = m_start, .startUtcOffset = m_startUtcOffset};
  std::string minute = BroadcastMinute(SnapshotAt(working, m_clock.Read()));
  return IsEventMinute(minute) ? minute : std::string();
}

bool OperatorConsole::Ask(const std::string& text) {
  m_asking = text;
  const bool yes = m_view.AskYesNo(text, kQuestionCaption);
  m_asking.reset();
  return yes;
}

// Hands the fields hour, minute, second and tenths in this order, then takes the start from them
// once: a field set to the value it already holds may stay silent, and the start must end up at the
// fields' tenth of a second, not at the raw millisecond of the clock.
void OperatorConsole::SetStartFields(LocalTicks start, LocalTicks utcOffset) {
  const CalendarFields fields = SplitLocalTicks(start).value_or(CalendarFields{});
  const std::array<std::pair<Field, int>, 4> settings{{{kStartHourField, fields.hour},
                                                       {kStartMinuteField, fields.minute},
                                                       {kStartSecondField, fields.second},
                                                       {kStartTenthsField, TenthsShown(fields.milliseconds)}}};
  m_start = start;
  m_startUtcOffset = utcOffset;
  m_settingStartFields = true;
  for (const auto& [field, value] : settings) m_view.SetFieldValue(field, value);
  m_settingStartFields = false;
  if (m_initialized) RebuildStart();
}

// An edit of a start-time field moves the start, and the running period's kick-off with it; the
// settings of SetStartFields wait for the last.
void OperatorConsole::OnStartTimeChange() {
  if (!m_initialized || m_settingStartFields) return;
  RebuildStart();
  PublishStart();
}

void OperatorConsole::RebuildStart() {
  CalendarFields fields = SplitLocalTicks(m_start).value_or(CalendarFields{});
  fields.hour = static_cast<std::uint16_t>(FieldValue(kStartHourField));
  fields.minute = static_cast<std::uint16_t>(FieldValue(kStartMinuteField));
  fields.second = static_cast<std::uint16_t>(FieldValue(kStartSecondField));
  fields.milliseconds = static_cast<std::uint16_t>(FieldValue(kStartTenthsField) * 100);
  m_start = ComposeLocalTicks(fields).value_or(m_start);
  // The fields show wall-clock time; near a daylight-saving change the offset of the one before
  // serves where the zone allows both.
  m_startUtcOffset = m_clock.OffsetAtLocal(m_start, m_startUtcOffset);
}

// Publishes both scores on every change of either score field, with the goals made to number them:
// a goal without a scorer at this minute for each point added, the latest goals gone for each taken
// off. While the operator goes on typing in a score field, the goals its digits took off come back
// as they were when the digits put them back.
void OperatorConsole::OnScoreChange() {
  if (!m_initialized) return;
  const int first = FieldValue(kScore1Field);
  const int second = FieldValue(kScore2Field);
  const std::string minute = MinuteNow();
  const std::optional<Field> typing = FieldBeingTyped();
  for (const auto& [team, field, score] : {std::tuple{1, kScore1Field, first}, std::tuple{2, kScore2Field, second}}) {
    std::vector<MatchEvent>& setAside = m_goalsSetAside.at(static_cast<std::size_t>(team - 1));
    if (typing != field) setAside.clear();
    NumberGoals(m_events, team, score, minute, &setAside);
  }
  PublishScores(first, second);
}

// Announces the additional minutes the field shows.
void OperatorConsole::OnUpdateAdditionalTime() { PublishAdditionalMinutes(FieldValue(kAdditionalField)); }

void OperatorConsole::OnFieldEdited(Field field) { m_lastEdit.at(field) = m_clock.Read().monotonic; }

std::optional<Field> OperatorConsole::FieldBeingTyped() const {
  const std::optional<Field> focused = m_view.FocusedField();
  if (!focused || !m_lastEdit.at(*focused)) return std::nullopt;
  const LocalTicks since = m_clock.Read().monotonic - *m_lastEdit.at(*focused);
  return since < kTypingGuard ? focused : std::nullopt;
}

// Recomputes the clock face from the working copy and the wall clock; any timer refreshes it.
void OperatorConsole::OnTimer() {
  const ClockReading reading = m_clock.Read();
  m_view.SetClockText(FaceText(m_period, m_start, m_shootout, m_teams, InOffset(reading, m_startUtcOffset)));
  ShowStatusLine();
  ShowTitle();
  if (ClockStepped(reading) && m_period != 0) PublishClockStep();
}

// Compares UTC with the monotonic clock, which no setting moves; a daylight-saving change moves neither.
bool OperatorConsole::ClockStepped(const ClockReading& reading) {
  const LocalTicks lead = WallClockLead(reading);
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
    const std::string line = m_portTrouble + "; nothing is served";
    for (const NoticeListener& listener : m_noticeListeners) listener(line);
  }
  m_view.EnablePortField(true);
  m_server.Stop();
  ShowTitle();
}

void OperatorConsole::AddNoticeListener(NoticeListener listener) { m_noticeListeners.push_back(std::move(listener)); }

std::shared_ptr<DeskConditions> OperatorConsole::Conditions() const { return m_conditions; }

void OperatorConsole::ShowTitle() {
  std::string title(kTitle);
  if (!m_portTrouble.empty()) title += " - " + m_portTrouble;
  if (m_conditions->BrokerOffline()) title += " - broker offline";
  if (m_conditions->JournalFailing()) title += " - journal not saved";
  if (m_conditions->JournalRestoredPrevious()) title += " - journal: the save before the newest restored";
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

std::uint64_t OperatorConsole::PublishedRevision() {
  std::lock_guard lock(m_stateMutex);
  return m_revision;
}

void OperatorConsole::PublishPeriodStart() {
  Publish([this](MatchState& state) {
    state.period = m_period;
    state.start = m_start;
    state.startUtcOffset = m_startUtcOffset;
    state.shootout = m_shootout;
    // Minutes announced for one period are not those of the next, nor of this one played again.
    state.additionalPeriod = 0;
  });
}

void OperatorConsole::PublishStart() {
  if (m_period != 0) RecordKickOff(m_events, m_period, m_start, m_startUtcOffset);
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
  if (m_period != 0) RecordPeriodAdditional(m_events, minutes);
  Publish([this, minutes](MatchState& state) {
    state.additionalMinutes = minutes;
    state.additionalPeriod = m_period;
  });
}

void OperatorConsole::PublishRecords() { Publish([](MatchState&) {}); }

void OperatorConsole::PublishClockStep() { Publish([](MatchState&) {}); }

void OperatorConsole::Publish(const std::function<void(MatchState&)>& change) {
  // Copied before the lock is taken; only this thread changes m_state, so its pointers may be read here.
  std::shared_ptr<const MatchTeams> teams = Shared(m_state.teams, m_teams);
  std::shared_ptr<const MatchEvents> events = Shared(m_state.events, m_events);
  MatchState published;
  {
    std::lock_guard lock(m_stateMutex);
    change(m_state);
    m_state.teams = std::move(teams);
    m_state.events = std::move(events);
    ++m_revision;
    published = m_state;
  }
  // Every feed reads the wall clock when it serves, so this publication carries any setting of it
  // since the last tick: the tick must not announce that setting again, unchanged.
  m_wallClockLead = WallClockLead(m_clock.Read());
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
  MatchState state;
  std::uint64_t revision = 0;
  {
    std::lock_guard lock(m_stateMutex);
    state = m_state;
    revision = m_revision;
  }
  MatchSnapshot snapshot = SnapshotAt(state, m_clock.Read());
  snapshot.revision = revision;
  return snapshot;
}

}  // namespace velmarch
