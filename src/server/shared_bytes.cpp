#include "shared_bytes.h"

#include <event2/buffer.h>

#include <utility>

namespace velmarch {

SharedBytes::SharedBytes(std::string bytes, std::shared_ptr<QueuedBytesLedger> ledger)
    : m_bytes(std::move(bytes)), m_ledger(std::move(ledger)) {}

bool SharedBytes::QueueTo(evbuffer* output, std::size_t offset) {
  if (offset >= m_bytes.size()) return true;
  if (evbuffer_add_reference(output, m_bytes.data() + offset, m_bytes.size() - offset, &SharedBytes::OnReleased,
                             this) != 0) {
    return false;
  }
  if (m_queues++ == 0) {
    m_self = shared_from_this();
    m_ledger->bytes += m_bytes.size();
  }
  return true;
}

// The library calls this when a queue has sent or dropped its reference; the last one frees the piece
// unless its maker still holds it.
void SharedBytes::OnReleased(const void* /*data*/, std::size_t /*length*/, void* piece) {
  auto* self = static_cast<SharedBytes*>(piece);
  if (--self->m_queues > 0) return;
  self->m_ledger->bytes -= self->m_bytes.size();
  // Moved out first: the reset may destroy the piece.
  const std::shared_ptr<SharedBytes> last = std::move(self->m_self);
}

}  // namespace velmarch
