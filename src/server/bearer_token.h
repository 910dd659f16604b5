// The check of a control request's Authorization header against the control key.
#pragma once

#include <string_view>

namespace velmarch {

// Whether an Authorization header value ("Bearer <token>", the scheme in any case) carries key. The
// token is compared in time that depends on its length only, so a client cannot learn the key a
// byte at a time from how long refusals take. A missing header (null) or an empty key never matches.
bool CarriesBearerKey(const char* authorization, std::string_view key);

}  // namespace velmarch
