// Kernel objects behind HANDLE values: threads and events live in one table
// keyed by handle value, so a closed or foreign handle is refused, never
// dereferenced. Small handle values are file descriptors.
#ifndef WINLAYER_KERNEL32_HANDLES_H
#define WINLAYER_KERNEL32_HANDLES_H

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace winlayer {

struct KernelObject {
  virtual ~KernelObject() = default;
  std::mutex mutex;
  std::condition_variable changed;
  bool signaled = false;
  bool manualReset = true;  // a thread's end stays signaled
  DWORD exitCode = STILL_ACTIVE;
};

HANDLE insertObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> findObject(HANDLE handle);
bool eraseObject(HANDLE handle);
// The descriptor a HANDLE stands for, or -1 when it is not a file handle.
int descriptorOf(HANDLE handle);
void signal(KernelObject &object, DWORD exitCode);

}  // namespace winlayer

#endif
