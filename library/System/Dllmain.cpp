// The library's entry: the layer calls it when the library is loaded and
// unloaded, and around every thread that the layer starts.
#include <vrx32/system.h>
#include <winlayer/layer.h>

namespace {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  (void)instance;
  (void)reason;
  return TRUE;
}

HINSTANCE moduleInstance = nullptr;

__attribute__((constructor)) void attachToLayer() {
  moduleInstance = WinLayerRegisterModule("vrx32.dll", DllMain, reinterpret_cast<const void *>(&attachToLayer));
}

__attribute__((destructor)) void detachFromLayer() { WinLayerUnregisterModule(moduleInstance); }

}  // namespace
