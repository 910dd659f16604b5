// A real Mosquitto broker for tests: its own config file, a free port on 127.0.0.1, started and
// stopped as a child process; for the Windows tests under Wine, as a process of the Linux host.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace velmarch::test {

// The mosquitto program's path (on the Linux host, under Wine), or empty when it is not installed.
std::string FindMosquitto();

class MosquittoBroker {
 public:
  // Picks a free port and starts the broker there; Port() is 0 when it could not be started.
  MosquittoBroker();
  // For a broker that is to be started later on a port chosen now.
  explicit MosquittoBroker(std::uint16_t port);
  // Stops the broker and removes its files.
  ~MosquittoBroker();
  MosquittoBroker(const MosquittoBroker&) = delete;
  MosquittoBroker& operator=(const MosquittoBroker&) = delete;

  // Starts the broker on Port() and waits, bounded, until it accepts connections; whether it does.
  bool Start();
  // Ends the broker with SIGTERM and waits for it; its retained messages go with it.
  void Stop();
  // Freezes the broker (SIGSTOP) and thaws it (SIGCONT): a broker too slow to answer, and then not.
  void Pause();
  void Resume();
  std::uint16_t Port() const { return m_port; }

 private:
  // Waits, bounded, until the broker accepts connections on Port(); whether it does.
  bool WaitUntilAccepting();
  // Whether the broker started has not ended of its own accord, as far as can be told cheaply.
  bool StillRunning();

  // The broker's private folder, as a path of the host (Linux) system.
  std::string m_folder;
  std::uint16_t m_port = 0;
  // The broker's process id on the host; -1 while it is not running.
  pid_t m_child = -1;
};

}  // namespace velmarch::test
