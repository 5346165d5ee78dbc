// Copies of a length only known at run time into fixed buffers: the calls a fortified build
// checks (__strcpy_chk, __snprintf_chk).
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char copy[16];
  std::strcpy(copy, argc > 1 ? argv[1] : "probe");
  char line[32];
  std::snprintf(line, static_cast<size_t>(argc) * 8, "%s", copy);
  std::puts(line);
  return 0;
}
