// The touch page that drives the match from a phone, compiled into the program.
#pragma once

#include <span>
#include <string_view>

namespace velmarch {

// One file the page loads from /control/NAME: a script or its style.
struct ControlPageResource {
  std::string_view name;
  std::string_view body;
};

// The whole HTML page, UTF-8, as control.html held it at build time.
std::string_view ControlPage();

// The page's scripts and style, UTF-8, as their files held them at build time.
std::span<const ControlPageResource> ControlPageResources();

}  // namespace velmarch
