// The paths the server answers: one ordered table, searched from the top for every request.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "http_replies.h"

struct evhttp_request;

namespace velmarch {

// How a route's path is compared with the request's path (no query, repeated slashes as one, not
// decoded, case kept).
enum class PathMatch { Exact, Prefix };

// The methods a route answers: a mask of the library's evhttp_cmd_type values.
using MethodSet = unsigned;

// One row: which requests it takes, the head of its replies and what answers them.
struct Route {
  // Answers a request of this route. A complete reply goes through SendReply with the route's head;
  // a stream opens on the request and stays with it.
  using Answer = std::function<void(evhttp_request* request, const Route& route)>;

  std::string path;
  PathMatch match;
  MethodSet methods;
  ReplyHead head;
  Answer answer;
};

// An answer that sends a complete reply whose body produce makes at that moment (none for HEAD), with
// extra's headers after the route's.
Route::Answer AnswerWithBody(std::function<std::string()> produce, HeaderLines extra = {});

class RouteTable {
 public:
  void Add(Route route);
  void Clear();
  // The first route whose path matches and that takes the method; null when none does.
  const Route* Find(unsigned method, std::string_view path) const;

 private:
  std::vector<Route> m_routes;
};

}  // namespace velmarch
