// The records libevent keeps for descriptor numbers, made ahead of the connections that use them.
//
// The library keeps a record of a few bytes for every descriptor number it has ever watched, from
// the first watch until the event base is freed, and no call of its interface frees one earlier.
// Made one at a time as connections arrived, each record lay among the allocations of the
// connections around it; once they had all gone, each kept the page it shared with them from going
// back to the system (2.3 MB after 1,000 subscribers, 21 MB after 10,000). Made in blocks, before
// the connections that need them, they lie together and hold only their own bytes.
#pragma once

#include <cstddef>

struct event;
struct event_base;

namespace velmarch {

class DescriptorRecords {
 public:
  explicit DescriptorRecords(event_base* base);
  ~DescriptorRecords();
  DescriptorRecords(const DescriptorRecords&) = delete;
  DescriptorRecords& operator=(const DescriptorRecords&) = delete;

  // Makes the records of the next blocks of numbers once the descriptors open reach the last block
  // made, so that the socket just accepted (the lowest number free) already has its record. Call on
  // the loop's thread, before the library watches that socket.
  void StayAhead();
  // The descriptor numbers below which every record has been made.
  std::size_t MadeBelow() const;

 private:
  void MakeBlock();

  event_base* m_base;
  // An event that is never pending, pointed in turn at each number of a block.
  event* m_probe;
  std::size_t m_madeBelow = 0;
};

}  // namespace velmarch
