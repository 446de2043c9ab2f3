// corvanel-cli: the console form of the solving driver.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* USAGE =
    "Usage: corvanel-cli solve FILE [--id N] [--threads T] [--levels L] [--time-limit S]\n"
    "       corvanel-cli regress FILE\n"
    "       corvanel-cli --help\n"
    "\n"
    "  solve    solves every problem of the problem file FILE, or the one with id N\n"
    "  regress  runs the regression test over the problems of FILE\n";

}  // namespace

int main(int argc, char** argv) {
  // Without arguments argv[1] is a null pointer, which strcmp must not be given, so argc is tested
  // first.
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    // Help that was asked for is a result, so it goes to standard output with status 0.
    std::fputs(USAGE, stdout);
    return 0;
  }
  std::fputs(USAGE, stderr);
  return 2;
}
