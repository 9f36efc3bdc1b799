// The transcript entries of a person's actions on controls: clicks on
// buttons, check boxes and radio buttons, typing and list choices, each named by the
// control's label and its dialog's title. Message boxes and the common
// dialogs tell their own story, and a dialog that has ended hears nothing.
#ifndef WINLAYER_USER32_AGENT_NOTES_H
#define WINLAYER_USER32_AGENT_NOTES_H

#include <windows.h>

#include <string>

namespace winlayer::user32 {

// A push button is noted before its click (which may end the dialog), a
// check box or radio button after it, with its state.
void noteClickBefore(HWND control);
void noteClickAfter(HWND control);
void noteTyping(HWND control, const std::string &text);
// The entry a list box or combo box shows chosen after a click or typing.
void noteChoice(HWND control);

}  // namespace winlayer::user32

#endif
