// The velmarch program: reads its options, then runs the operator dialog until it ends.
#include <QApplication>

#include <cstdio>

#include "brantovel_app.h"
#include "command_line.h"
#include "termination_signals.h"

// The one application object, made before main like any framework's.
velmarch::CBrantovelApp theApp;

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  velmarch::CommandLine commandLine;
  // Options are read before any window system is needed, so --help works without a display.
  if (!commandLine.Parse(arguments)) {
    std::fprintf(stderr, "velmarch: %s\nTry 'velmarch --help'.\n", qPrintable(commandLine.ErrorText()));
    return 2;
  }
  if (commandLine.HelpRequested()) {
    const QCoreApplication named(argc, argv);
    std::fputs(qPrintable(commandLine.HelpText()), stdout);
    return 0;
  }
  if (commandLine.VersionRequested()) {
    std::printf("velmarch %s\n", VELMARCH_VERSION);
    return 0;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(VELMARCH_VERSION));
  // Ends the dialog, and any box open over it, as if the operator had closed them.
  const velmarch::TerminationSignals terminationSignals([] { QApplication::closeAllWindows(); });
  return theApp.InitInstance(commandLine.Port());
}
