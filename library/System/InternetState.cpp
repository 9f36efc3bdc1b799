// The internet client's exported handles, settings and results.
#include <vrx32/internet.h>

HINTERNET VRXhOpen;
HINTERNET VRXhConnect;
HINTERNET VRXhReq;
HINTERNET VRXhHttp;
HINTERNET VRXhInternet;
HINTERNET VRXhFttp;
HINTERNET VRXhScession;
DWORD VRXOptions[6];
int VRXInternetStatusCode;
char VRXInternetStatusText[128];
int VRXInternetFileSize;
