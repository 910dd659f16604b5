#include "route_table.h"

namespace velmarch {
namespace {

// Whether path is the route's path, or begins with it for a prefix route.
bool PathMatches(const Route& route, std::string_view path) {
  return route.match == PathMatch::Exact ? path == route.path : path.starts_with(route.path);
}

}  // namespace

Route::Answer AnswerWithBody(std::function<std::string()> produce, HeaderLines extra) {
  return [produce = std::move(produce), extra = std::move(extra)](evhttp_request* request, const Route& route) {
    SendReply(request, route.head, produce, extra);
  };
}

void RouteTable::Add(Route route) { m_routes.push_back(std::move(route)); }

void RouteTable::Clear() { m_routes.clear(); }

const Route* RouteTable::Find(unsigned method, std::string_view path) const {
  for (const Route& route : m_routes) {
    if ((route.methods & method) != 0 && PathMatches(route, path)) return &route;
  }
  return nullptr;
}

}  // namespace velmarch
