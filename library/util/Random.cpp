// The library's one linear congruential generator. Its state is shared by all
// callers without a lock, like the rest of the library's process state.
#include <vrx32/strings.h>

#include <ctime>

namespace {

DWORD randomState = 0;

inline DWORD advance() {
  randomState = randomState * 134775813u + 1u;
  return randomState;
}

}  // namespace

void VRXInitRandom(void) { randomState = static_cast<DWORD>(std::time(nullptr)); }

DWORD VRXMyRandom(void) { return advance(); }

// An empty range has no value to give: 0, without a draw.
DWORD VRXRandom(DWORD n) {
  if (n == 0) return 0;
  return advance() % n;
}

// b = a - 1 spans all 2^32 values, whose count wraps to 0: `a`, without a draw.
DWORD VRXRnd(DWORD a, DWORD b) {
  const DWORD size = b - a + 1u;
  if (size == 0) return a;
  return a + advance() % size;
}
