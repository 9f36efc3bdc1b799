// Global and local heaps (one heap: LocalAlloc is GlobalAlloc). A fixed
// block's handle is the address of its bytes; a moveable block's handle is a
// token that GlobalLock turns into the bytes. Every block is in one table, so
// a stale or foreign handle is refused instead of being dereferenced.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Requests above 2^40 bytes fail before malloc is tried.
constexpr SIZE_T kLargestBlock = SIZE_T(1) << 40;

// One table entry: the real allocation, the size the caller asked for (0 is kept though one byte
// is allocated), the lock count, raised only for moveable blocks, and the kind.
struct Block {
  void *bytes;
  SIZE_T size;
  unsigned lockCount;
  bool moveable;
};

std::mutex heapMutex;
// Keyed by the handle the caller holds: the bytes' address for a fixed block, a token for a
// moveable one. Guarded by heapMutex.
std::unordered_map<HGLOBAL, Block> blocks;
// Each moveable allocation takes the next token, 8 past the last; tokens are not reused.
uintptr_t nextMoveableToken = 0x7A000000;

// A zero-byte request still gets one byte, so the block has an address of its own to key the
// table.
void *allocateBytes(SIZE_T bytes, bool zero) {
  const SIZE_T real = bytes == 0 ? 1 : bytes;
  return zero ? std::calloc(1, real) : std::malloc(real);
}

Block *findBlock(HGLOBAL mem) {
  auto found = blocks.find(mem);
  return found == blocks.end() ? nullptr : &found->second;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  void *raw = bytes > kLargestBlock ? nullptr : allocateBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (raw == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const bool moveable = (flags & GMEM_MOVEABLE) != 0;
  std::lock_guard<std::mutex> lock(heapMutex);
  HGLOBAL handle = raw;
  if (moveable) {
    handle = reinterpret_cast<HGLOBAL>(nextMoveableToken);
    nextMoveableToken += 8;
  }
  blocks[handle] = Block{raw, bytes, 0, moveable};
  return handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL mem) {
  std::lock_guard<std::mutex> lock(heapMutex);
  Block *block = findBlock(mem);
  if (block == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Fixed blocks keep a count of 0, so GlobalUnlock on them returns FALSE.
  if (block->moveable) block->lockCount++;
  return block->bytes;
}

BOOL WINAPI GlobalUnlock(HGLOBAL mem) {
  std::lock_guard<std::mutex> lock(heapMutex);
  Block *block = findBlock(mem);
  if (block == nullptr || block->lockCount == 0) return FALSE;
  // TRUE while the block is still locked after this unlock, FALSE once the count reaches 0.
  return --block->lockCount > 0;
}

SIZE_T WINAPI GlobalSize(HGLOBAL mem) {
  std::lock_guard<std::mutex> lock(heapMutex);
  Block *block = findBlock(mem);
  if (block == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return block->size;
}

// A linear search over every block; for a moveable block the bytes give back its token.
HGLOBAL WINAPI GlobalHandle(LPCVOID pointer) {
  std::lock_guard<std::mutex> lock(heapMutex);
  for (auto &entry : blocks)
    if (entry.second.bytes == pointer) return entry.first;
  return nullptr;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  // GMEM_MODIFY returns the handle as given, without a lookup or a size change.
  if (flags & GMEM_MODIFY) return mem;
  std::lock_guard<std::mutex> lock(heapMutex);
  Block *block = findBlock(mem);
  if (block == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (bytes <= block->size) {
    block->size = bytes;  // shrinking keeps the bytes where they are
    return mem;
  }
  // A fixed block may move only when the caller allows it.
  if ((!block->moveable && !(flags & GMEM_MOVEABLE)) || bytes > kLargestBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // On failure realloc leaves the old bytes valid, and the entry is left as it was.
  void *grown = std::realloc(block->bytes, bytes);
  if (grown == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Only the new tail, from the old size up, is zeroed.
  if (flags & GMEM_ZEROINIT) std::memset(static_cast<char *>(grown) + block->size, 0, bytes - block->size);
  Block updated{grown, bytes, block->lockCount, block->moveable};
  // A moveable block keeps its token, so the caller's handle stays good. A fixed block's handle is
  // its address, so its entry moves to the new address, which is returned.
  if (block->moveable) {
    *block = updated;
    return mem;
  }
  blocks.erase(mem);
  blocks[grown] = updated;
  return grown;
}

// Null is ignored and returned; an unknown handle is returned unchanged to signal failure, and a
// freed one gives null.
HGLOBAL WINAPI GlobalFree(HGLOBAL mem) {
  if (mem == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(heapMutex);
  auto found = blocks.find(mem);
  if (found == blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  std::free(found->second.bytes);
  blocks.erase(found);
  return nullptr;
}

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags) { return GlobalReAlloc(mem, bytes, flags); }
LPVOID WINAPI LocalLock(HLOCAL mem) { return GlobalLock(mem); }
BOOL WINAPI LocalUnlock(HLOCAL mem) { return GlobalUnlock(mem); }
SIZE_T WINAPI LocalSize(HLOCAL mem) { return GlobalSize(mem); }
HLOCAL WINAPI LocalFree(HLOCAL mem) { return GlobalFree(mem); }
