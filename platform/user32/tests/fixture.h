// Ids of the test dialogs and resources.
#define IDD_NUMBERED 300
#define IDC_NAME 1001
#define IDC_AGREE 1002
#define IDC_COUNT 1003
#define IDC_LABEL 1004
#define IDC_APPLY 1005
#define IDB_SWATCH 119
#define IDM_QUIT (40000 + 5)
