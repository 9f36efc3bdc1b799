// The table of built-in window classes. A new control is its procedure and
// one row here.
#include "controls.h"
#include "scrollbar.h"

namespace winlayer::user32 {

// The table is built once, on the first call, and the same vector is returned after that. Each row
// gives the class name, the procedure, the class style, the extra window bytes, the background
// brush and the atom, where 0 means any atom. Only "#32770" reserves extra bytes, has a
// button-face background (COLOR_BTNFACE + 1) and fixes its atom to kDialogClassAtom.
const std::vector<SystemClass> &systemClasses() {
  static const std::vector<SystemClass> classes = {
      {"Button", ButtonProcedure, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"Static", StaticProcedure, CS_PARENTDC, 0, nullptr, 0},
      {"Edit", EditProcedure, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"ListBox", ListBoxProcedure, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"ComboBox", ComboBoxProcedure, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"ComboLBox", ComboListProcedure, CS_DBLCLKS | CS_SAVEBITS, 0, nullptr, 0},
      {"ScrollBar", ScrollBarProcedure, CS_DBLCLKS | CS_PARENTDC, 0, nullptr, 0},
      {"#32770", DialogClassProcedure, CS_SAVEBITS | CS_DBLCLKS, DLGWINDOWEXTRA + 18,
       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), kDialogClassAtom},
  };
  return classes;
}

// Maps a dialog template's class ordinal to a name in the table. Any other ordinal gives nullptr,
// so callers must check for it. ComboLBox and "#32770" have no ordinal here.
const char *classOfOrdinal(WORD ordinal) {
  switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}

}  // namespace winlayer::user32
