// Bytes made once and queued to many sockets without a copy for each: immutable, and counted, once,
// in a ledger of what all the queues hold while any of them holds them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct evbuffer;

namespace velmarch {

// The bytes that shared pieces hold in sockets' queues, each piece counted once.
struct QueuedBytesLedger {
  std::size_t bytes = 0;
};

// Made with std::make_shared, which QueueTo needs to keep a queued piece alive.
class SharedBytes : public std::enable_shared_from_this<SharedBytes> {
 public:
  // The bytes, to be counted in ledger while queued.
  SharedBytes(std::string bytes, std::shared_ptr<QueuedBytesLedger> ledger);
  SharedBytes(const SharedBytes&) = delete;
  SharedBytes& operator=(const SharedBytes&) = delete;

  std::string_view View() const { return m_bytes; }
  // Queues the bytes from offset on to output by reference; the piece lives on until the last queue
  // has let go of it, however soon its maker does. False when the library cannot.
  bool QueueTo(evbuffer* output, std::size_t offset);

 private:
  static void OnReleased(const void* data, std::size_t length, void* piece);

  const std::string m_bytes;
  const std::shared_ptr<QueuedBytesLedger> m_ledger;
  // The queues that hold the piece, and the piece itself while they do.
  std::size_t m_queues = 0;
  std::shared_ptr<SharedBytes> m_self;
};

}  // namespace velmarch
