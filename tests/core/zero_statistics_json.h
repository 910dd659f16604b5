// The match document's "statistics" member while nothing has been counted, as every feed test expects it.
#pragma once

#define ZERO_TEAM_STATISTICS_JSON R"({"shots":0,"shotsOnTarget":0,"corners":0,"fouls":0,"offsides":0,"saves":0})"
#define ZERO_STATISTICS_JSON \
  R"("statistics":{"home":)" ZERO_TEAM_STATISTICS_JSON R"(,"away":)" ZERO_TEAM_STATISTICS_JSON "}"
