// The velmarch program: reads its options, then runs the operator dialog until it ends.
#include <QApplication>

#include <cstdio>

#include "brantovel_app.h"
#include "command_line.h"
#include "termination_signals.h"

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Explains an option that was not understood; the program then ends with status 2.
int Refuse(const velmarch::CommandLine& commandLine) {
  std::fprintf(stderr, "velmarch: %s\nTry 'velmarch --help'.\n", qPrintable(commandLine.ErrorText()));
  return 2;
}

// Prints the help or the version when one was asked for; whether it did.
bool Inform(const velmarch::CommandLine& commandLine) {
  if (commandLine.HelpRequested()) {
    std::fputs(qPrintable(commandLine.HelpText()), stdout);
    return true;
  }
  if (commandLine.VersionRequested()) {
    std::printf("velmarch %s\n", VELMARCH_VERSION);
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
  velmarch::CommandLine early;
  const bool understood = early.Parse(ArgumentsOf(argc, argv));
  if (!understood && !early.HasUnknownOptions()) return Refuse(early);
  if (understood && (early.HelpRequested() || early.VersionRequested())) {
    const QCoreApplication named(argc, argv);  // names the program in the help's usage line
    return Inform(early) ? 0 : 1;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(VELMARCH_VERSION));
  velmarch::CommandLine commandLine;
  if (!commandLine.Parse(QApplication::arguments())) return Refuse(commandLine);
  if (Inform(commandLine)) return 0;
  // Ends the dialog, and any box open over it, as if the operator had closed them.
  const velmarch::TerminationSignals terminationSignals([] { QApplication::closeAllWindows(); });
  return theApp.InitInstance(commandLine.Port());
}
