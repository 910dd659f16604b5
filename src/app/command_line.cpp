#include "command_line.h"

#include "brantovel_dlg.h"

namespace velmarch {
namespace {

// The highest port the dialog's port field accepts.
constexpr unsigned kHighestPort = 49999;

}  // namespace

CommandLine::CommandLine()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows these options and exits.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and exits.")),
      m_port(QStringLiteral("port"),
             QStringLiteral("Port the state server starts on (0 to %1, default %2).")
                 .arg(kHighestPort)
                 .arg(CBrantovelDlg::kDefaultPort),
             QStringLiteral("N")),
      m_portValue(CBrantovelDlg::kDefaultPort) {
  m_parser.setApplicationDescription(QStringLiteral(VELMARCH_DESCRIPTION));
  m_parser.addOptions({m_help, m_version, m_port});
}

bool CommandLine::Parse(const QStringList& arguments) {
  if (!m_parser.parse(arguments)) {
    m_error = m_parser.errorText();
    return false;
  }
  if (!m_parser.positionalArguments().isEmpty()) {
    m_error = QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst());
    return false;
  }
  if (m_parser.isSet(m_port)) {
    const QString text = m_parser.value(m_port);
    bool ok = false;
    const unsigned port = text.toUInt(&ok, 10);
    if (!ok || port > kHighestPort) {
      m_error = QStringLiteral("Invalid port '%1': give a whole number from 0 to %2.").arg(text).arg(kHighestPort);
      return false;
    }
    m_portValue = static_cast<std::uint16_t>(port);
  }
  return true;
}

QString CommandLine::ErrorText() const { return m_error; }

bool CommandLine::HasUnknownOptions() const { return !m_parser.unknownOptionNames().isEmpty(); }

bool CommandLine::HelpRequested() const { return m_parser.isSet(m_help); }

bool CommandLine::VersionRequested() const { return m_parser.isSet(m_version); }

std::uint16_t CommandLine::Port() const { return m_portValue; }

QString CommandLine::HelpText() const { return m_parser.helpText(); }

}  // namespace velmarch
