// The Qt front end's one pair of text conversions: the operator logic speaks UTF-8, Qt holds UTF-16.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace velmarch {

// UTF-8 from the operator logic as Qt's text; a byte that begins no UTF-8 character shows as U+FFFD.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's text as the UTF-8 the operator logic takes.
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace velmarch
