#include "overlay_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmarch {
namespace {

TEST(OverlayPage, IsTheWholeHtmlDocument) {
  const std::string_view page = OverlayPage();
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(page.ends_with("</html>\n")) << "the page was cut short when it was embedded";
}

// A browser source must work without the internet: nothing may be fetched from elsewhere.
TEST(OverlayPage, ReachesNoOtherOrigin) {
  const std::string_view page = OverlayPage();
  for (const std::string_view scheme : {"http://", "https://", "//fonts.", "@import"}) {
    EXPECT_EQ(page.find(scheme), std::string_view::npos) << scheme;
  }
}

// Browser tests and graphics operators find the parts of the scorebug by these ids.
TEST(OverlayPage, HasTheStableElementIds) {
  const std::string_view page = OverlayPage();
  for (const char* id : {"home-name", "away-name", "home-score", "away-score", "clock", "added", "period", "home-kicks",
                         "away-kicks", "lower-third", "lower-third-team", "lower-third-text"}) {
    EXPECT_NE(page.find(std::string("id=\"") + id + "\""), std::string_view::npos) << id;
  }
}

}  // namespace
}  // namespace velmarch
