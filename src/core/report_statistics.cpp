/*
 * Builds the statistics table as one string, pairing each label of kStatistics with both teams'
 * values at the same index, so the rows follow that table's order and length without a second list
 * here.
 */
#include "report_statistics.h"

#include "match_result.h"
#include "report_escaping.h"

namespace velmarch {

std::string StatisticsSection(const MatchStatistics& statistics, const MatchTeams& teams) {
  std::string rows;
  for (std::size_t i = 0; i < kStatistics.size(); ++i) {
    rows += "<tr><td>" + HtmlText(kStatistics[i].label) + "</td><td>" + std::to_string(statistics.Value(1, i)) +
            "</td><td>" + std::to_string(statistics.Value(2, i)) + "</td></tr>\n";
  }
  return "<section id=\"statistics\"><h2>Statistics</h2>\n<table><thead><tr><th></th><th>" +
         HtmlText(TeamNameOrNumber(teams, 1)) + "</th><th>" + HtmlText(TeamNameOrNumber(teams, 2)) +
         "</th></tr></thead><tbody>\n" + rows + "</tbody></table>\n</section>\n";
}

}  // namespace velmarch
