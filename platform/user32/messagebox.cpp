// Message boxes: the person behind the agent answers them.
#include <winlayer/agent.h>

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return winlayer::agent::answerMessageBox(
      {owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error", type});
}
