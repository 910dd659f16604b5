// Where the operator logic's changes are kept beyond the program's life (the journal): a remote
// command is answered only once its change is kept.
#pragma once

#include <cstdint>
#include <functional>

namespace velmarch {

class IChangeKeeper {
 public:
  virtual ~IChangeKeeper() = default;
  // False while changes cannot be kept; remote commands are refused then, and change nothing.
  virtual bool Keeping() const = 0;
  // Calls done once publication revision (or a later one) is kept, with true, or has failed to be,
  // with false; from any thread, and at once when it already is. Never blocks the caller.
  virtual void WhenKept(std::uint64_t revision, std::function<void(bool kept)> done) = 0;
};

}  // namespace velmarch
