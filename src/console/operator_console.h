// The operator logic shared by every front end: the working copy of the match, the published state
// with its lock, the state web server, and every handler's algorithm.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "change_keeper.h"
#include "clock_source.h"
#include "desk_conditions.h"
#include "local_time.h"
#include "match_clock.h"
#include "match_events.h"
#include "match_state.h"
#include "match_state_source.h"
#include "match_teams.h"
#include "operator_view.h"
#include "control_target.h"
#include "remote_control_callback.h"
#include "shootout.h"
#include "zq_web_server.h"

namespace velmarch {

class OperatorConsole : public IZqRemoteControlCallback, public IMatchStateSource, public IControlTarget {
 public:
  static constexpr std::uint16_t kDefaultPort = 8182;
  static constexpr int kClockIntervalMs = 200;

  // A running period publishes at once when the wall clock is set by more than this between two ticks.
  static constexpr LocalTicks kClockStepTolerance = kTicksPerSecond / 4;
  // A remote change to the field the operator has the focus in is refused for this long after the
  // operator's last edit there: a digit typed, then a remote +1, then the next digit, would be lost.
  static constexpr LocalTicks kTypingGuard = 2 * kTicksPerSecond;

  // The view outlives the console; clock stands in for the computer's clock and time zone.
  explicit OperatorConsole(IOperatorView& view, ClockSource clock = {});
  // Stops the server before any member that GetState reads goes.
  ~OperatorConsole() override;
  OperatorConsole(const OperatorConsole&) = delete;
  OperatorConsole& operator=(const OperatorConsole&) = delete;

  // Called on the UI thread after each publication with the match as published, after the lock
  // is released. Register before OnInitDialog.
  using PublicationListener = std::function<void(const MatchState&)>;
  void AddPublicationListener(PublicationListener listener);
  // Opens the dialog with this match instead of the empty one (a restored journal): call before
  // OnInitDialog. A running period goes on from its start instant without the question. Values no
  // field can hold are brought into its range, a shoot-out is kept only where the active format has
  // one and recording, correcting and undoing could have left it, and the additional minutes stay
  // on air only when they were announced in the restored period; a call after OnInitDialog changes
  // nothing.
  // Without startUtcOffsetKnown (an older journal) the offset is the zone's at the start's wall-clock
  // time.
  // The restored teams replace those SetTeams gave, where the journal has some; the restored events
  // are kept, their goals made to number the restored scores.
  void RestoreMatch(const MatchState& match, bool startUtcOffsetKnown = false);
  // Opens the dialog with these teams (the teams file): call before OnInitDialog, after which it
  // changes nothing.
  void SetTeams(const MatchTeams& teams);

  // Turns the control API on with this key for the server's next start (call before OnInitDialog):
  // remote commands then reach SubmitControl, and GET /control serves the control page.
  void EnableControl(std::string key);

  // Once the view has made its controls: ranges and first values, the check box, the clock timer,
  // then the server on firstPort. Nothing is published by the settings made here.
  void OnInitDialog(std::uint16_t firstPort = kDefaultPort);
  void OnPeriodSelChange();
  void OnStartTimeChange();
  void OnScoreChange();
  void OnUpdateAdditionalTime();
  // The shoot-out's buttons: a kick of a team scored or missed, and the last kick taken back.
  void OnKick1Scored();
  void OnKick1Missed();
  void OnKick2Scored();
  void OnKick2Missed();
  void OnUndoKick();
  // The operator changed a field's text by hand; the view calls this after the field's handler.
  void OnFieldEdited(Field field);
  // The field the operator is typing in: it has the focus and was edited within kTypingGuard.
  std::optional<Field> FieldBeingTyped() const;
  // Recomputes the clock face from the working copy and the wall clock; after a setting of the wall
  // clock while a period runs, publishes the match again so every feed follows at once.
  void OnTimer();
  // Starts or stops the server as the box says; a start that fails unticks the box and says why in
  // the window title and to the notice listeners.
  void OnRunAtPort();
  // Called on the UI thread with a line for standard error when the server cannot start.
  using NoticeListener = std::function<void(const std::string& line)>;
  void AddNoticeListener(NoticeListener listener);
  // What the background work reports for the window title, from any thread; shown at the next tick.
  std::shared_ptr<DeskConditions> Conditions() const;
  // Ends and joins the server thread; after this nothing calls GetState any more.
  void OnDestroy();

  // Remote commands are answered once keeper has kept their change, and refused while it cannot
  // keep any; keeper outlives the console. Call before OnInitDialog; without one a command is
  // answered once applied.
  void SetChangeKeeper(IChangeKeeper* keeper);
  // Hands a remote command to the UI thread, where it is applied as the operator's own action would
  // be, and completes its ticket once the change is kept; runs on the server thread.
  void SubmitControl(const ControlCommand& command, std::shared_ptr<ControlTicket> ticket) override;

  // The state report; runs on the server thread.
  std::string GetState() override;
  // The published state with the instant it was read at; runs on the server thread.
  MatchSnapshot GetMatchSnapshot() override;
  // The port the server listens on, or 0 while it is stopped.
  std::uint16_t ServerPort() const;
  // The match as last published (a copy taken under the lock).
  MatchState PublishedMatch();
  // How many publications there have been; a remote's view is current while this is unchanged.
  std::uint64_t PublishedRevision();

 private:
  // Starts period now, or ends the running one (0), and publishes it with the shoot-out it leaves:
  // a fresh one for the penalties period, none for a period with a clock, the last one kept by 0.
  void SetPeriod(Period period);
  // Records a kick of team while the shoot-out runs, then publishes and shows it; otherwise changes
  // nothing and gives the sentence that says why.
  Result<void> RecordShootoutKick(int team, KickResult result);
  // Takes back the last kick while the shoot-out runs, then publishes and shows it; otherwise the
  // sentence that says why not.
  Result<void> UndoShootoutKick();
  // Sets who kicks first (the coin toss) before the first kick, then publishes and shows it;
  // otherwise the sentence that says why not.
  Result<void> SetShootoutFirst(int team);
  // Changes what became of a kick already taken, then publishes and shows the standing recomputed;
  // otherwise the sentence that says why not.
  Result<void> CorrectShootoutKick(int team, int number, KickResult result);
  // Applies change to the working shoot-out while it runs, then publishes and shows it; otherwise,
  // or when change gives a refusal (having changed nothing), that sentence.
  using ShootoutChange = std::function<Result<void>(Shootout&)>;
  Result<void> ChangeShootout(const ShootoutChange& change);
  // Enables the kick and undo buttons and writes the line under the scores as the working shoot-out
  // stands.
  void ShowShootout();
  // Writes the line under the scores: the next kick, the break's countdown or full time; the view
  // hears of it only when the text changes.
  void ShowStatusLine();
  // Writes the working teams' names above the score fields.
  void ShowTeamNames();
  // The broadcast minute of the working match at this moment as an event keeps it, "" while no
  // period runs.
  std::string MinuteNow() const;
  // The operator's question, with m_asking naming it while it is open.
  bool Ask(const std::string& text);
  // A remote command applied on the UI thread through the controls, or why it was refused.
  ControlOutcome ApplyControl(const ControlCommand& command);
  ControlOutcome ApplyFieldControl(Field field, const ControlCommand& command);
  ControlOutcome ApplyPeriodControl(const ControlCommand& command);
  ControlOutcome ApplyStartControl(std::int64_t tenths);
  ControlOutcome ApplyShootoutControl(const ControlCommand& command);
  // The event command: records, edits or deletes one event (remote_events.cpp).
  ControlOutcome ApplyEventControl(const ControlCommand& command);
  ControlOutcome RecordRemoteEvent(const EventCommand& command);
  ControlOutcome EditRemoteEvent(const EventCommand& command);
  ControlOutcome DeleteRemoteEvent(int id);
  // Adds a goal's 1 to its team's score field, or takes it off; the field's handler publishes the
  // score with the goals, which number it already.
  void StepScoreField(int team, int step);
  // Sets the teams' texts the command gives, all checked first.
  ControlOutcome ApplyTeamsControl(const ControlCommand& command);
  // Adds to or sets a team's counter (remote_commands.cpp).
  ControlOutcome ApplyStatisticControl(const ControlCommand& command);
  // Sets a team's line-up, or the officials, as the command gives them, checked against the squad
  // first (remote_lineup.cpp).
  ControlOutcome ApplyLineupControl(const LineupCommand& command);
  ControlOutcome ApplyOfficialsControl(const OfficialsCommand& command);
  // Why a remote change to field must wait for the operator, or nothing when it need not.
  std::optional<ControlOutcome> TypingRefusal(Field field) const;
  // Shows a start instant in the four start-time fields, then rebuilds the start from them once,
  // with utcOffset preferred where the wall-clock time occurs twice. Publishes nothing.
  void SetStartFields(LocalTicks start, LocalTicks utcOffset);
  // Moves m_start within its date to the time the four start-time fields show.
  void RebuildStart();
  // The position of a field, as its view reports it.
  int FieldValue(Field field) const;
  // Whether the wall clock was set since the last tick or publication: its lead over the monotonic
  // clock moved.
  bool ClockStepped(const ClockReading& reading);
  // Each stores its fields into m_state under m_stateMutex, for the server thread to read.
  void PublishPeriodStart();
  void PublishStart();
  void PublishScores(std::int32_t first, std::int32_t second);
  void PublishAdditionalMinutes(std::int32_t minutes);
  void PublishShootout();
  // Publishes the working teams and events after a change to nothing else.
  void PublishRecords();
  // Announces the unchanged match, so that every feed's "now" follows a setting of the wall clock.
  void PublishClockStep();
  // Shows "Velmarch", followed by each condition that needs the operator, in the window title;
  // the view hears of it only when the title changes.
  void ShowTitle();
  // Applies change to m_state under the lock together with the working teams and events, and counts
  // the publication, then announces the result with the lock released: wakes the event streams,
  // then tells the listeners.
  void Publish(const std::function<void(MatchState&)>& change);

  IOperatorView& m_view;
  // Read by GetState on the server thread, so declared before m_server, which goes first.
  const ClockSource m_clock;
  std::vector<PublicationListener> m_listeners;
  std::vector<NoticeListener> m_noticeListeners;
  IChangeKeeper* m_keeper = nullptr;
  const std::shared_ptr<DeskConditions> m_conditions = std::make_shared<DeskConditions>();
  // Why the server last failed to start ("port 8182 is in use"); empty once it runs.
  std::string m_portTrouble;
  // The title the view shows; the template's caption until a condition changes it.
  std::string m_shownTitle;
  // The line under the scores as the view shows it; empty until the first.
  std::string m_shownStatusLine;
  bool m_initialized = false;
  // The period question while it is open; period, kick-off and shoot-out commands wait for the answer.
  std::optional<std::string> m_asking;
  // True while SetStartFields sets the start-time fields: their handler neither rebuilds nor
  // publishes the half-set start.
  bool m_settingStartFields = false;
  // The monotonic reading at the operator's last edit of each field.
  std::array<std::optional<LocalTicks>, kFieldCount> m_lastEdit{};
  Period m_period = 0;
  LocalTicks m_start = 0;
  // The UTC offset in force at m_start; the running period's now is composed in it.
  LocalTicks m_startUtcOffset = 0;
  // The kicks recorded while the penalties period runs; see SetPeriod for when it begins and ends.
  Shootout m_shootout;
  // The teams and the events as the operator and the control API leave them; published copy on
  // write, so a state once published is never changed.
  MatchTeams m_teams;
  MatchEvents m_events;
  // Per team, the goals the digits typed into its score field took off, while the operator types on.
  std::array<std::vector<MatchEvent>, 2> m_goalsSetAside;
  // UTC minus the monotonic clock at the last tick or publication; empty before the first.
  std::optional<LocalTicks> m_wallClockLead;
  std::mutex m_stateMutex;
  MatchState m_state;
  // The number of publications; guarded by m_stateMutex with m_state.
  std::uint64_t m_revision = 0;
  // Declared last: destroyed first, so its thread is joined before anything GetState reads goes.
  ZqWebServer m_server;
};

}  // namespace velmarch
