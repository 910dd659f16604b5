// The "lineups" and "match" members of a match document whose teams are not set up.
#pragma once

#define NO_LINEUP_TEAM_JSON R"({"lineup":[],"bench":[],"captain":null,"goalkeeper":null,"onPitch":[],"onBench":[]})"
#define NO_LINEUPS_JSON                                                                              \
  R"("lineups":{"home":)" NO_LINEUP_TEAM_JSON R"(,"away":)" NO_LINEUP_TEAM_JSON R"(},)"               \
  R"("match":{"competition":"","venue":"","referee":"","fourthOfficial":"","assistants":[]})"
