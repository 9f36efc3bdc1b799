// The process entry of a program built on the layer: main hands the
// command line, as one string, to the program's WinMain.
#include <winlayer/layer.h>

int main(int argc, char **argv) {
  WinLayerSetCommandLine(argc, argv);
  return WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL);
}
