// The library's entry: the layer calls it when the library is loaded and
// unloaded, and around every thread that the layer starts. It only counts
// and copies. Threads attach and detach while others run dialogs that read
// the same variables, so each access here is atomic, and a copy that would
// not change the value writes nothing.
#include <commctrl.h>
#include <vrx32/system.h>
#include <winlayer/layer.h>

#include <atomic>

namespace {

std::atomic<int> threadCount{0};

template <typename T>
void publish(T &variable, T value) {
  if (__atomic_load_n(&variable, __ATOMIC_ACQUIRE) != value) __atomic_store_n(&variable, value, __ATOMIC_RELEASE);
}

void countProcess(int delta) { __atomic_fetch_add(&nProcessCount, delta, __ATOMIC_ACQ_REL); }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  publish(VRXCurrentInstance, __atomic_load_n(&VRXGInstance, __ATOMIC_ACQUIRE));
  publish(VRXDLLInstance, instance);
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      countProcess(1);
      InitCommonControls();
      VRXResetInternal();
      return TRUE;
    case DLL_PROCESS_DETACH: countProcess(-1); break;
    case DLL_THREAD_ATTACH: ++threadCount; break;
    case DLL_THREAD_DETACH: --threadCount; break;
  }
  return FALSE;
}

HINSTANCE moduleInstance = nullptr;

__attribute__((constructor)) void attachToLayer() {
  moduleInstance = WinLayerRegisterModule("vrx32.dll", DllMain, reinterpret_cast<const void *>(&attachToLayer));
}

__attribute__((destructor)) void detachFromLayer() { WinLayerUnregisterModule(moduleInstance); }

}  // namespace

int GetProcessCount(void) { return __atomic_load_n(&nProcessCount, __ATOMIC_ACQUIRE); }

int GetThreadCount(void) { return threadCount.load(); }

int AddNumbers(int a, int b) { return a + b; }
