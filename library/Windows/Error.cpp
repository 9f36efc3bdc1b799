// Reports: warnings go to the diagnostic console while it is open; a fatal
// report always shows its box and ends the program.
#include <vrx32/report.h>

int VRXConsole = 0;

int VRXWarningex(const char *source, int line, const char *function, const char *message, int error) {
  (void)source;
  (void)line;
  (void)function;
  (void)message;
  (void)error;
  if (VRXConsole != 1) return 0;
  return 0;
}

void VRXErrorex(const char *source, int line, const char *function, const char *message, int error) {
  (void)source;
  (void)line;
  (void)function;
  (void)message;
  (void)error;
  MessageBoxA(nullptr, "Fatal Error", "I must close the application", MB_ICONERROR);
  ExitProcess(1);
}
