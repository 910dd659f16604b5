// The route table: the first row that takes the method and matches the path, exactly or as a prefix.
#include <gtest/gtest.h>

#include <event2/http.h>

#include <ostream>
#include <string>

#include "route_table.h"

namespace velmarch {
namespace {

// RouteLookup fills a table with three overlapping rows, and each FindCase asks Find for one
// method and path and names the row that must come back. The rows overlap on purpose, so the order
// in which they are added is part of what is tested.
struct FindCase {
  unsigned method;
  const char* path;
  const char* found;  // the route's path, or null for none
};

// Names each row by its method and path in test output.
void PrintTo(const FindCase& c, std::ostream* out) {
  *out << (c.method == EVHTTP_REQ_GET ? "GET " : c.method == EVHTTP_REQ_HEAD ? "HEAD " : "POST ") << c.path;
}

class RouteLookup : public ::testing::TestWithParam<FindCase> {
 protected:
  RouteLookup() {
    const auto row = [this](const char* path, PathMatch match, MethodSet methods) {
      return Route{path, match, methods, {.serverName = m_name, .contentType = "text/plain"}, {}};
    };
    // This prefix row must stay ahead of "/state/control", which it also covers, or the GET case
    // for that path would no longer test that the first row wins.
    m_table.Add(row("/state", PathMatch::Prefix, EVHTTP_REQ_GET | EVHTTP_REQ_HEAD));
    m_table.Add(row("/state/control", PathMatch::Exact, EVHTTP_REQ_POST));
    m_table.Add(row("/events", PathMatch::Exact, EVHTTP_REQ_GET));
  }
  // Declared before m_table, so it is built before the table and destroyed after it.
  std::string m_name = "test";
  RouteTable m_table;
};

TEST_P(RouteLookup, FindsTheFirstRowThatTakesMethodAndPath) {
  const Route* route = m_table.Find(GetParam().method, GetParam().path);
  if (GetParam().found == nullptr) {
    EXPECT_EQ(route, nullptr);
  } else {
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->path, GetParam().found);
  }
}

// GET "/state/control" stops at the "/state" prefix row, while POST passes over that row because
// of its method and reaches the exact one.
INSTANTIATE_TEST_SUITE_P(
    Requests, RouteLookup,
    ::testing::Values(FindCase{EVHTTP_REQ_GET, "/state", "/state"}, FindCase{EVHTTP_REQ_HEAD, "/stateful", "/state"},
                      FindCase{EVHTTP_REQ_GET, "/state/control", "/state"},
                      FindCase{EVHTTP_REQ_POST, "/state/control", "/state/control"},
                      FindCase{EVHTTP_REQ_POST, "/state/control/x", nullptr},
                      FindCase{EVHTTP_REQ_POST, "/state", nullptr}, FindCase{EVHTTP_REQ_GET, "/stat", nullptr},
                      FindCase{EVHTTP_REQ_GET, "/events", "/events"}, FindCase{EVHTTP_REQ_HEAD, "/events", nullptr},
                      FindCase{EVHTTP_REQ_GET, "/events/", nullptr}, FindCase{EVHTTP_REQ_GET, "", nullptr}));

TEST(RouteTable, ClearLeavesNoRoute) {
  const std::string name = "test";
  RouteTable table;
  table.Add({"/", PathMatch::Prefix, EVHTTP_REQ_GET, {.serverName = name, .contentType = "text/plain"}, {}});
  // Shows that the route was there, so the null after Clear is due to Clear.
  ASSERT_NE(table.Find(EVHTTP_REQ_GET, "/x"), nullptr);
  table.Clear();
  EXPECT_EQ(table.Find(EVHTTP_REQ_GET, "/x"), nullptr);
}

}  // namespace
}  // namespace velmarch
