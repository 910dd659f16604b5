// The velmarch program the end-to-end tests start: the one argument of every such test program.
#pragma once

namespace velmarch::test {

extern const char* g_program;

}  // namespace velmarch::test
