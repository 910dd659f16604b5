// Two Content-Length headers that disagree: the body has no single length, so the request is refused
// as soon as its head is in, rather than left waiting for a body that may never come.
#pragma once

#include <string>
#include <string_view>

namespace velmarch {

// Whether bytes, from the start of a request, hold its whole head and in it two Content-Length
// headers of different values; false while the head is incomplete, and for bytes that do not begin
// with a request line (the body of an earlier request, say).
bool HasConflictingLengths(std::string_view bytes);

// The whole reply to such a request, in the form of the library's own errors: 400, closing the
// connection; dated now.
std::string ConflictingLengthsReply();

}  // namespace velmarch
