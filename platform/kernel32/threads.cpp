// Threads, events and waiting. Every thread the layer starts runs the
// registered thread hooks and the modules' thread-attach entries around its
// work, so libraries see DLL_THREAD_ATTACH and DLL_THREAD_DETACH.
#include <winlayer/layer.h>

#include <process.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <unordered_map>
#include <vector>

#include "handles.h"
#include "modules.h"

namespace winlayer {
namespace {

// Handles of layer objects start here and step by 4; descriptorOf treats every smaller
// non-negative value as a file descriptor.
constexpr uintptr_t kFirstObjectHandle = 0x40000000;

std::mutex tableMutex;
// Shared ownership keeps an object alive for a waiter that found it even after CloseHandle has
// erased its entry.
std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
uintptr_t nextHandle = kFirstObjectHandle;

std::mutex hookMutex;
// Pairs of attach and detach hooks, kept in the order WinLayerAddThreadHooks added them.
std::vector<std::pair<WinLayerThreadHook, WinLayerThreadHook>> threadHooks;

// Allocated by startThread and taken over by threadMain; it carries the work to run and the object
// that is signalled when the thread ends.
struct ThreadStart {
  std::function<DWORD()> work;
  std::shared_ptr<KernelObject> object;
};

// Runs on the new thread; the guard also runs when the thread ends early
// through ExitThread, whose unwinding passes through here.
struct ThreadScope {
  std::shared_ptr<KernelObject> object;
  // Stays 0 unless the work returns a value or ExitThread sets it.
  DWORD exitCode = 0;
  // The thread's own copy of the hooks, taken once at start, so each detach it runs matches an
  // attach it ran, even if hooks are added in the meantime.
  std::vector<std::pair<WinLayerThreadHook, WinLayerThreadHook>> hooks;
  explicit ThreadScope(std::shared_ptr<KernelObject> owner) : object(std::move(owner)) {
    {
      std::lock_guard<std::mutex> lock(hookMutex);
      hooks = threadHooks;
    }
    // Attach runs hooks first and then the modules; the destructor undoes this in reverse order.
    for (auto &hook : hooks)
      if (hook.first) hook.first();
    notifyModules(DLL_THREAD_ATTACH);
  }
  ~ThreadScope() {
    notifyModules(DLL_THREAD_DETACH);
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook)
      if (hook->second) hook->second();
    // Signalling comes last, so a waiter wakes only after every detach hook and module has run.
    signal(*object, exitCode);
  }
};

// Lets ExitThread find the scope of the calling thread; it is null on threads the layer did not
// start.
thread_local ThreadScope *currentScope = nullptr;

void *threadMain(void *raw) {
  // Takes ownership of the start data, so it is freed however the thread ends.
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart *>(raw));
  ThreadScope scope(start->object);
  currentScope = &scope;
  scope.exitCode = start->work();
  // Cleared before the scope is destroyed, so no pointer to the dead scope remains.
  currentScope = nullptr;
  return nullptr;
}

HANDLE startThread(std::function<DWORD()> work, SIZE_T stackSize, LPDWORD threadId) {
  auto object = std::make_shared<KernelObject>();
  // The handle is in the table before the thread exists, so the thread can signal it at once; if
  // creation fails it is erased again.
  HANDLE handle = insertObject(object);
  auto *start = new ThreadStart{std::move(work), object};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Threads are detached and never joined; their end is seen only through the kernel object.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // Requested sizes below 65536, zero among them, leave the pthread default stack.
  if (stackSize >= 65536) pthread_attr_setstacksize(&attributes, stackSize);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, threadMain, start);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    // The thread never started, so the start data is still owned here.
    delete start;
    eraseObject(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = 0;  // the id is known only inside the thread
  return handle;
}

}  // namespace

HANDLE insertObject(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> lock(tableMutex);
  uintptr_t handle = nextHandle;
  // Handle values are never reused, because the counter only grows.
  nextHandle += 4;
  objects[handle] = std::move(object);
  return reinterpret_cast<HANDLE>(handle);
}

// Returns null for an unknown handle; otherwise the caller gets its own reference to the object.
std::shared_ptr<KernelObject> findObject(HANDLE handle) {
  std::lock_guard<std::mutex> lock(tableMutex);
  auto found = objects.find(reinterpret_cast<uintptr_t>(handle));
  return found == objects.end() ? nullptr : found->second;
}

bool eraseObject(HANDLE handle) {
  std::lock_guard<std::mutex> lock(tableMutex);
  return objects.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

// Values in [0, 0x40000000) come back as descriptors; for example 5 gives 5, while 0x40000004 or a
// negative value gives -1.
int descriptorOf(HANDLE handle) {
  auto value = reinterpret_cast<intptr_t>(handle);
  return value >= 0 && static_cast<uintptr_t>(value) < kFirstObjectHandle ? static_cast<int>(value) : -1;
}

// Records the exit code, marks the object signalled and wakes every waiter under the object's
// lock.
void signal(KernelObject &object, DWORD exitCode) {
  std::lock_guard<std::mutex> lock(object.mutex);
  object.exitCode = exitCode;
  object.signaled = true;
  object.changed.notify_all();
}

}  // namespace winlayer

using winlayer::findObject;

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                           DWORD, LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The security attributes and creation flags are ignored; the thread starts at once.
  return winlayer::startThread([start, parameter] { return start(parameter); }, stackSize, threadId);
}

uintptr_t _beginthread(void (*start)(void *), unsigned stackSize, void *argument) {
  // -1 is the failure value for a null function or a thread that could not be created.
  if (start == nullptr) return static_cast<uintptr_t>(-1);
  HANDLE handle = winlayer::startThread(
      [start, argument] {
        start(argument);
        return DWORD(0);
      },
      stackSize, nullptr);
  return handle == nullptr ? static_cast<uintptr_t>(-1) : reinterpret_cast<uintptr_t>(handle);
}

void WINAPI ExitThread(DWORD exitCode) {
  // On a thread the layer did not start, the code has nowhere to go and is dropped.
  if (winlayer::currentScope != nullptr) winlayer::currentScope->exitCode = exitCode;
  pthread_exit(nullptr);
}

void _endthread(void) { ExitThread(0); }

BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = findObject(thread);
  // A null output pointer is reported as an invalid handle as well.
  if (object == nullptr || exitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(object->mutex);
  *exitCode = object->exitCode;
  return TRUE;
}

// The id is the kernel thread id, which differs from the 0 that startThread reports.
DWORD WINAPI GetCurrentThreadId(void) { return static_cast<DWORD>(syscall(SYS_gettid)); }
DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = findObject(handle);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::unique_lock<std::mutex> lock(object->mutex);
  auto isSignaled = [&] { return object->signaled; };
  // INFINITE waits without limit; otherwise wait_for with the predicate returns false when time
  // runs out with the object still unsignalled.
  if (milliseconds == INFINITE)
    object->changed.wait(lock, isSignaled);
  else if (!object->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isSignaled))
    return WAIT_TIMEOUT;
  // Objects that are not manual-reset consume the signal, so each SetEvent releases one wait.
  if (!object->manualReset) object->signaled = false;
  return WAIT_OBJECT_0;
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  // Layer objects are tried first; any other value is closed as a file descriptor.
  if (winlayer::eraseObject(handle)) return TRUE;
  int descriptor = winlayer::descriptorOf(handle);
  // Descriptors 0 to 2 are never closed and are reported as invalid handles.
  if (descriptor > 2 && close(descriptor) == 0) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
  auto object = std::make_shared<winlayer::KernelObject>();
  object->manualReset = manualReset != FALSE;
  object->signaled = initialState != FALSE;
  // The event's name is ignored, so every call creates a new, unshared event.
  return winlayer::insertObject(object);
}

BOOL WINAPI SetEvent(HANDLE event) {
  auto object = findObject(event);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(object->mutex);
  object->signaled = true;
  object->changed.notify_all();
  return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE event) {
  auto object = findObject(event);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(object->mutex);
  // Clearing the signal wakes no one, so no notify is needed.
  object->signaled = false;
  return TRUE;
}

// Hooks apply only to threads started after this call, because each thread copies the list at its
// start.
void WinLayerAddThreadHooks(WinLayerThreadHook attach, WinLayerThreadHook detach) {
  std::lock_guard<std::mutex> lock(winlayer::hookMutex);
  winlayer::threadHooks.emplace_back(attach, detach);
}
