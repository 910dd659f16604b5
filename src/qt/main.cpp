// The velmarch program: reads its options, then runs the operator dialog until it ends.
#include <QApplication>

#include <optional>
#include <string>
#include <vector>

#include "brantovel_app.h"
#include "command_line.h"
#include "command_line_answer.h"
#include "match_format.h"
#include "standard_streams.h"
#include "termination_signals.h"

namespace {

// The arguments as Qt has left them, its own options taken out.
std::vector<std::string> ArgumentsOf(const QStringList& list) {
  std::vector<std::string> arguments;
  for (const QString& argument : list) arguments.push_back(argument.toStdString());
  return arguments;
}

}  // namespace

// The one application object, made before main like any framework's.
velmarch::CBrantovelApp theApp;

int main(int argc, char** argv) {
  velmarch::StandardStreams output;
  // Read before any window system is needed, so --help works without a display. Qt's own options
  // (-platform, -style, ...) are unknown here; they are read again once QApplication has taken them.
  const std::vector<std::string> arguments(argv, argv + argc);
  const std::string program = arguments.empty() ? std::string(velmarch::CommandLine::kProgramName) : arguments.front();
  velmarch::CommandLine early;
  early.Parse(arguments);
  if (!early.HasUnknownOptions()) {
    if (const std::optional<int> status = velmarch::AnswerCommandLine(early, program, output)) return *status;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(VELMARCH_VERSION));
  velmarch::CommandLine commandLine;
  commandLine.Parse(ArgumentsOf(QApplication::arguments()));
  if (const std::optional<int> status = velmarch::AnswerCommandLine(commandLine, program, output)) return *status;
  // Before the dialog, its console and its server, which all read it.
  velmarch::UseFormat(commandLine.Format());
  velmarch::UseBreaks(commandLine.Breaks());
  // Ends the dialog, and any box open over it, as if the operator had closed them.
  const velmarch::TerminationSignals terminationSignals([] { QApplication::closeAllWindows(); });
  return theApp.InitInstance(commandLine.Port(), commandLine.Journal(), commandLine.MqttUrlText(),
                             commandLine.ControlKeyFile(), commandLine.TeamsFile());
}
