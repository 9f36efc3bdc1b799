// The library's entry: the layer calls it when the library is loaded and
// unloaded, and around every thread that the layer starts. It only counts
// and copies, as it runs under the loader's lock.
#include <commctrl.h>
#include <vrx32/system.h>
#include <winlayer/layer.h>

namespace {

int threadCount = 0;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  VRXCurrentInstance = VRXGInstance;
  VRXDLLInstance = instance;
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      nProcessCount++;
      InitCommonControls();
      VRXResetInternal();
      return TRUE;
    case DLL_PROCESS_DETACH:
      nProcessCount--;
      break;
    case DLL_THREAD_ATTACH:
      threadCount++;
      break;
    case DLL_THREAD_DETACH:
      threadCount--;
      break;
  }
  return FALSE;
}

HINSTANCE moduleInstance = nullptr;

__attribute__((constructor)) void attachToLayer() {
  moduleInstance = WinLayerRegisterModule("vrx32.dll", DllMain, reinterpret_cast<const void *>(&attachToLayer));
}

__attribute__((destructor)) void detachFromLayer() { WinLayerUnregisterModule(moduleInstance); }

}  // namespace

int GetProcessCount(void) { return nProcessCount; }

int GetThreadCount(void) { return threadCount; }

int AddNumbers(int a, int b) { return a + b; }
