// Why the server could not listen on its port, as far as the operator can act on it.
#pragma once

namespace velmarch {

enum class ListenFailure {
  kNone,
  kPortInUse,  // another program (or another copy of this one) holds the port
  kOther,      // anything else: no socket left, a port the system does not allow, no thread, ...
};

}  // namespace velmarch
