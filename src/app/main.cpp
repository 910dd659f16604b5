// The velmarch program: reads its options, then runs the operator dialog until it ends.
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "brantovel_app.h"
#include "command_line.h"
#include "termination_signals.h"

namespace {

// The arguments as Qt has left them, its own options taken out.
std::vector<std::string> ArgumentsOf(const QStringList& list) {
  std::vector<std::string> arguments;
  for (const QString& argument : list) arguments.push_back(argument.toStdString());
  return arguments;
}

// Explains an option that was not understood; the program then ends with status 2.
int Refuse(const velmarch::CommandLine& commandLine) {
  std::fputs(commandLine.RefusalText().c_str(), stderr);
  return 2;
}

// Prints the help or the version when one was asked for; whether it did.
bool Inform(const velmarch::CommandLine& commandLine, const std::string& programName) {
  if (commandLine.HelpRequested()) {
    std::fputs(commandLine.HelpText(programName).c_str(), stdout);
    return true;
  }
  if (commandLine.VersionRequested()) {
    std::fputs(velmarch::CommandLine::VersionText().c_str(), stdout);
    return true;
  }
  return false;
}

}  // namespace

// The one application object, made before main like any framework's.
velmarch::CBrantovelApp theApp;

int main(int argc, char** argv) {
  // Read before any window system is needed, so --help works without a display. Qt's own options
  // (-platform, -style, ...) are unknown here; they are read again once QApplication has taken them.
  const std::vector<std::string> arguments(argv, argv + argc);
  const std::string program = arguments.empty() ? std::string("velmarch") : arguments.front();
  velmarch::CommandLine early;
  const bool understood = early.Parse(arguments);
  if (!understood && !early.HasUnknownOptions()) return Refuse(early);
  if (understood && Inform(early, program)) return 0;

  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(VELMARCH_VERSION));
  velmarch::CommandLine commandLine;
  if (!commandLine.Parse(ArgumentsOf(QApplication::arguments()))) return Refuse(commandLine);
  if (Inform(commandLine, program)) return 0;
  // Ends the dialog, and any box open over it, as if the operator had closed them.
  const velmarch::TerminationSignals terminationSignals([] { QApplication::closeAllWindows(); });
  return theApp.InitInstance(commandLine.Port(), commandLine.Journal(), commandLine.MqttUrlText());
}
