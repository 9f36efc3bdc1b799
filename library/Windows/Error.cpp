// Reports: warnings go to the diagnostic console while it is open; a fatal
// report always shows its box and ends the program.
#include <vrx32/report.h>
#include <vrx32/system.h>

#include "Console.h"

namespace {

constexpr char warningFormat[] =
    "\r\n\r\nError : %d : in Function : %s\r\n Source file  :%s, Line %d \r\nVRX Message:%s";
constexpr char fatalFormat[] =
    "\r\n\r\nFATAL ERRORr : %d : in Function : %s\r\n Source file  :%s, Line %d \r\nVRX Message:%s";

void appendReport(const char *format, const char *source, int line, const char *function, const char *message,
                  int error) {
  char report[1025];  // the platform's formatter writes at most 1024 characters
  wsprintfA(report, format, error, function, source, line, message);
  vrx::consoleAppend(report);
}

}  // namespace

int VRXWarningex(const char *source, int line, const char *function, const char *message, int error) {
  if (VRXConsole != 1) return 0;
  appendReport(warningFormat, source, line, function, message, error);
  return VRXConsoleUpdate();
}

void VRXErrorex(const char *source, int line, const char *function, const char *message, int error) {
  if (VRXConsole == 1) {
    appendReport(fatalFormat, source, line, function, message, error);
    VRXConsoleUpdate();
  }
  MessageBoxA(VRXhWnd, "Fatal Error", "I must close the application", MB_ICONERROR);
  VRXExitSystem();
}
