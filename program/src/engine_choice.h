// The engine-choice dialog "PIC0": one send flag per engine, the quick
// choices and the "Verify Info" button of each engine.
#ifndef VORLIX_ENGINE_CHOICE_H
#define VORLIX_ENGINE_CHOICE_H

#include <windows.h>

namespace vorlix {

constexpr int kEngineChoiceOkButton = 1067;

INT_PTR CALLBACK EngineChoiceProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vorlix

#endif
