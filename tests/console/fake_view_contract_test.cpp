// The view contract run against the fake view, so that the operator logic's tests cannot rest on
// controls that behave otherwise than the real ones.
#include "console_harness.h"
#include "operator_view_contract.h"

namespace velmarch::test {
namespace {

// The fake view and its operator logic, as the contract asks for them.
struct FakeViewSubject : ConsoleHarness {
  IOperatorView& View() { return view; }
  OperatorConsole& Console() { return console; }
  void Step(Field field, int direction) { view.Step(field, direction); }
  void TypeKeys(Field field, std::string_view keys) { view.TypeKeys(field, keys); }
  void Leave(Field field) { view.Leave(field); }
  std::string Shown(Field field) const { return view.Shown(field); }
  std::string TeamName(int team) const { return view.teamNames.at(static_cast<std::size_t>(team - 1)); }
  std::string StatusLine() const { return view.statusLine; }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(FakeView, OperatorViewContract, FakeViewSubject);

}  // namespace velmarch::test
