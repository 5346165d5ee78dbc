// Copies of unknown length into fixed buffers: the calls a fortified build checks.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char name[16];
  std::snprintf(name, sizeof name, "%s", argc > 1 ? argv[1] : "probe");
  char copy[16];
  std::memcpy(copy, name, std::strlen(name) + 1);
  std::puts(copy);
  return 0;
}
