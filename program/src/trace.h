// Trace lines of the user interface: they go through the library's warning
// path, which shows them only while its console is on.
#ifndef VORLIX_TRACE_H
#define VORLIX_TRACE_H

#include <vrx32.h>

namespace vorlix {

struct TraceLine {
  int line;
  const char *label;
  const char *words;
};

namespace trace {
constexpr TraceLine titleBarClose{308, "Dialog1", "ID_DIALOGEXIT"};
constexpr TraceLine exitAsked{562, "Dialog1", "ID_DIALOGEXIT"};
constexpr TraceLine generalInformation{536, "GENERALINFO", "Selected"};
constexpr TraceLine submitUrl{555, "SEND", "Selected"};
constexpr TraceLine engineSpecific{542, "SPECIFIC", "Selected"};
constexpr TraceLine about{548, "ABOUT", "Selected"};
constexpr TraceLine generalOk{678, "General", "OK"};
constexpr TraceLine generalCancel{685, "General", "IDCANCEL"};
}  // namespace trace

inline void writeTrace(const TraceLine &entry) {
  VRXWarningex("VorlixDemo", entry.line, entry.label, entry.words, static_cast<int>(GetLastError()));
}

}  // namespace vorlix

#endif
