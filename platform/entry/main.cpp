// The process entry of a program built on the layer: main hands the
// command line, as one string, to the program's WinMain.
#include <winlayer/layer.h>

#include <string>
#include <vector>

int main(int argc, char **argv) {
  // An argument holding a blank is quoted, so the program can tell it from two.
  std::vector<std::string> arguments(argv, argv + argc);
  std::vector<char *> quoted;
  for (std::string &argument : arguments) {
    if (argument.find_first_of(" \t") != std::string::npos) argument = '"' + argument + '"';
    quoted.push_back(argument.data());
  }
  WinLayerSetCommandLine(argc, quoted.data());
  return WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL);
}
