// The Information Viewer: the text files fetched from the maker's site, one
// at a time, and the two result pages.
#ifndef VORLIX_INFO_VIEWER_H
#define VORLIX_INFO_VIEWER_H

#include <windows.h>

namespace vorlix {

constexpr int kInfoDirectoryBox = 1149;
constexpr int kInfoFileList = 1158;
constexpr int kInfoTextBox = 1159;
constexpr int kFinalReportButton = 1071;
constexpr int kFinalizationButton = 40000;
constexpr int kInfoOkButton = 1067;

// Runs the viewer as a modal dialog of `owner`.
int openInformationViewer(HWND owner);

}  // namespace vorlix

#endif
