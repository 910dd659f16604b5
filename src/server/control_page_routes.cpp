#include "control_page_routes.h"

#include <event2/http.h>

#include <string_view>

namespace velmarch {
namespace {

constexpr std::string_view kControlPagePath = "/control";

// What the control page may do in a browser: load its script and style from this server and talk
// to it only, run nothing inline, and never be shown inside another site's frame. Its files carry
// the same headers, and no browser takes one of them for another kind of file than it is said to be.
const HeaderLines kControlPageHeaders{
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self' data:; "
     "frame-ancestors 'none'; base-uri 'none'; form-action 'none'"},
    {"X-Frame-Options", "DENY"},
    {"X-Content-Type-Options", "nosniff"}};

// The type a page file is sent as, by the end of its name; a browser runs or applies none other.
const char* ContentTypeOf(std::string_view name) {
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (name.ends_with(".css")) return "text/css; charset=utf-8";
  return "application/octet-stream";
}

// GET or HEAD of exactly path, answered with body and the page's headers; never stored by a cache,
// so a phone always runs the script of the program it talks to.
Route PageRoute(std::string path, const char* contentType, std::string body, const std::string& serverName) {
  return {std::move(path), PathMatch::Exact, EVHTTP_REQ_GET | EVHTTP_REQ_HEAD,
          {.serverName = serverName, .contentType = contentType, .allowAnyOrigin = false},
          AnswerWithBody([body = std::move(body)] { return body; }, kControlPageHeaders)};
}

}  // namespace

void AddControlPageRoutes(RouteTable& routes, const ControlSettings& control, const std::string& serverName) {
  routes.Add(PageRoute(std::string(kControlPagePath), "text/html; charset=utf-8", control.page, serverName));
  for (const ControlPageFile& file : control.pageFiles) {
    routes.Add(PageRoute(std::string(kControlPagePath) + "/" + file.name, ContentTypeOf(file.name), file.body,
                         serverName));
  }
}

}  // namespace velmarch
