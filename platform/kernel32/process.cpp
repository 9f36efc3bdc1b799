/*
 * Ends the process with the given exit code after flushing every C output stream.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>

void WINAPI ExitProcess(UINT exitCode) {
  std::fflush(nullptr);
  std::exit(static_cast<int>(exitCode));
}
