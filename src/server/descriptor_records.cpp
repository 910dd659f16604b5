#include "descriptor_records.h"

#include <event2/event.h>

#include "process_setup.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace velmarch {
namespace {

// The numbers whose records are made at once: 32 KB of records, and no more than one block made
// beyond the most descriptors the process has had open.
constexpr std::size_t kBlock = 1024;

// Never runs: the probe is never pending while the loop looks.
void NeverCalled(evutil_socket_t /*socket*/, short /*events*/, void* /*unused*/) {}

#ifndef _WIN32
// Whether the descriptor number is open in this process.
bool IsOpen(std::size_t number) { return fcntl(static_cast<int>(number), F_GETFD) != -1; }
#endif

}  // namespace

DescriptorRecords::DescriptorRecords(event_base* base)
    : m_base(base), m_probe(event_new(base, -1, 0, &NeverCalled, nullptr)) {}

DescriptorRecords::~DescriptorRecords() {
  if (m_probe != nullptr) event_free(m_probe);
}

void DescriptorRecords::StayAhead() {
#ifndef _WIN32
  // The system gives out the lowest number free, so while the last number made is free the socket
  // just accepted lies below it. Numbers past the process's limit are never given out.
  const std::size_t limit = OpenFileLimit();
  while (m_probe != nullptr && m_madeBelow < limit && (m_madeBelow == 0 || IsOpen(m_madeBelow - 1))) MakeBlock();
#endif
  // On Windows sockets are handles, not small numbers, and the library files them in a hash table.
}

std::size_t DescriptorRecords::MadeBelow() const { return m_madeBelow; }

// A watch added and taken away again before the loop looks makes the number's record and nothing
// else: the base folds the two changes into none (its epoll changelist), so no system call is made
// for numbers that are not open, and one that is open, or watched already, is left as it was.
void DescriptorRecords::MakeBlock() {
  const std::size_t end = m_madeBelow + kBlock;
  for (std::size_t number = m_madeBelow; number < end; ++number) {
    event_assign(m_probe, m_base, static_cast<evutil_socket_t>(number), EV_READ, &NeverCalled, nullptr);
    event_add(m_probe, nullptr);
    event_del(m_probe);
  }
  m_madeBelow = end;
}

}  // namespace velmarch
