// OperatorConsole's shoot-out: the kick and undo buttons, the kicks they record, the coin toss and
// corrected kicks of the control API, and their publication.
#include <optional>
#include <string>
#include <string_view>

#include "operator_console.h"

namespace velmarch {
namespace {

// Why a kick or an undo changes nothing, for the control API.
constexpr std::string_view kNoShootout = "No shoot-out is running.";
constexpr std::string_view kNoKickToUndo = "There is no kick to undo.";

}  // namespace

void OperatorConsole::OnKick1Scored() { RecordShootoutKick(1, KickResult::kScored); }
void OperatorConsole::OnKick1Missed() { RecordShootoutKick(1, KickResult::kMissed); }
void OperatorConsole::OnKick2Scored() { RecordShootoutKick(2, KickResult::kScored); }
void OperatorConsole::OnKick2Missed() { RecordShootoutKick(2, KickResult::kMissed); }
void OperatorConsole::OnUndoKick() { UndoShootoutKick(); }

std::optional<std::string> OperatorConsole::RecordShootoutKick(int team, KickResult result) {
  return ChangeShootout([&](Shootout& shootout) { return RecordKick(shootout, team, result, m_teams); });
}

std::optional<std::string> OperatorConsole::UndoShootoutKick() {
  return ChangeShootout([](Shootout& shootout) -> std::optional<std::string> {
    if (!UndoLastKick(shootout)) return std::string(kNoKickToUndo);
    return std::nullopt;
  });
}

std::optional<std::string> OperatorConsole::SetShootoutFirst(int team) {
  return ChangeShootout([team](Shootout& shootout) { return SetFirstKicker(shootout, team); });
}

std::optional<std::string> OperatorConsole::CorrectShootoutKick(int team, int number, KickResult result) {
  return ChangeShootout(
      [&](Shootout& shootout) { return CorrectKick(shootout, team, number, result, m_teams); });
}

std::optional<std::string> OperatorConsole::ChangeShootout(const ShootoutChange& change) {
  if (!IsShootoutPeriod(m_period)) return std::string(kNoShootout);
  if (auto refusal = change(m_shootout)) return refusal;
  PublishShootout();
  ShowShootout();
  return std::nullopt;
}

// Kicks are taken only while the penalties period runs undecided; an ended shoot-out keeps its
// result in the feeds but takes no more kicks, and the line under the scores says full time.
void OperatorConsole::ShowShootout() {
  const bool running = IsShootoutPeriod(m_period);
  const ShootoutStanding standing = StandingOf(m_shootout);
  const bool open = running && !standing.decided;
  m_view.EnableKickButtons(open, running && !m_shootout.kicks.empty());
  ShowStatusLine();
}

void OperatorConsole::PublishShootout() {
  Publish([this](MatchState& state) { state.shootout = m_shootout; });
}

}  // namespace velmarch
