// Text from outside made safe for the report's two forms: an HTML page and a CSV table.
#pragma once

#include <string>
#include <string_view>

namespace velmarch {

// Text for HTML, in an element or a quoted attribute.
std::string HtmlText(std::string_view text);

// One CSV field (RFC 4180): quoted when it holds a comma, a quote or a line end, the quotes
// doubled; a leading character that makes a spreadsheet compute the field (= + - @ tab, carriage
// return) is preceded by an apostrophe.
std::string CsvField(std::string_view text);

}  // namespace velmarch
