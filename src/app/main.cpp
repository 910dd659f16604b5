// Stand-in entry point until the operator dialog lands: prints the version.
#include <cstdio>

int main() {
  std::printf("velmarch %s\n", VELMARCH_VERSION);
  return 0;
}
