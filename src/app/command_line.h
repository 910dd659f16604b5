// The options of the velmarch program: --port, --help and --version.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace velmarch {

class CommandLine {
 public:
  CommandLine();

  // Reads the arguments, the program's name first; false with ErrorText() for anything not understood.
  bool Parse(const QStringList& arguments);
  QString ErrorText() const;
  // Whether the last Parse met options it does not know, such as the toolkit's own.
  bool HasUnknownOptions() const;
  bool HelpRequested() const;
  bool VersionRequested() const;
  // The port the dialog's port field starts with.
  std::uint16_t Port() const;
  // The option list for --help.
  QString HelpText() const;

 private:
  QCommandLineParser m_parser;
  QCommandLineOption m_help;
  QCommandLineOption m_version;
  QCommandLineOption m_port;
  QString m_error;
  std::uint16_t m_portValue;
};

}  // namespace velmarch
