/* Scripted runs: a plain-text script plays the person at the screen, step
   by step, as the program's windows appear. One step a line; a '#' at
   the start of a line or followed by a blank starts a comment; a word with
   blanks goes between double quotes (\n, \t, \" and \\ stand for a line
   break, a tab, a quote and a backslash). A control is named by its id
   (#1017) or by its label, case aside: a button's own text, or the text of
   the label just before it.

     timeout SECONDS          how long later steps may wait (default 10)
     wait TITLE               a window with this title is on screen and not
                              disabled (by a dialog or a message box over
                              it); it becomes the window the next steps act on
     closed TITLE             no window with this title is on screen
     click CONTROL            clicks a button (or any control)
     type CONTROL TEXT        types into a control, replacing its text
     check CONTROL            ticks a check box; uncheck CONTROL unticks it
     select CONTROL ENTRY     chooses the entry of a list or combo box
     menu PATH                chooses a menu item: "Files|Quit"
     close                    closes the window from its title bar
     answer BUTTON [TEXT]     answers the message box on screen with OK,
                              Cancel, Yes, No, Abort, Retry or Ignore; TEXT,
                              when given, must be part of what it says
     file PATH | file cancel  answers the next file dialog; the answer is
                              ready from the start of the step before, which
                              may open the dialog
     snapshot NAME            saves the window as NAME.png in the folder of
                              WINLAYER_SNAPSHOTS, or the current folder
     expect CONTROL TEXT      the control shows exactly this text
     expect CONTROL has TEXT  the control's text holds TEXT

   A step that cannot be done, a message box that no answer step meets and a
   wait that outlasts the time-out end the process with code 3 and a line
   "script FILE:LINE: STEP: reason" on stderr; so does a program still
   running one time-out after the last step. */
#ifndef WINLAYER_AGENT_SCRIPT_H
#define WINLAYER_AGENT_SCRIPT_H

#include <windows.h>

#ifdef __cplusplus
#include <string>
#include <vector>

namespace winlayer::agent {

struct ScriptStep {
  int line = 0;
  std::string source;              // the line as written, for messages
  std::string verb;                // "wait", "click", ...
  std::vector<std::string> words;  // the words after the verb
};

// Reads a script's text; false with `error` naming the line when a line
// cannot be read.
WINLAYER_EXPORT bool parseScript(const std::string &text, std::vector<ScriptStep> &steps, std::string &error);

}  // namespace winlayer::agent
#endif

/* Reads the script file and starts playing it on a thread of its own;
   returns 1, or ends the process with code 3 when it cannot be read. */
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentPlayScript(const char *path);

#endif
