// How the state web server asks its owner for the current state report.
#pragma once

#include <string>

namespace velmarch {

class IZqRemoteControlCallback {
 public:
  virtual ~IZqRemoteControlCallback() = default;
  // The state report at this moment; called on the server thread.
  virtual std::string GetState() = 0;
};

}  // namespace velmarch
