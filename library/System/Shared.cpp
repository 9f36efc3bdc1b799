// The library's exported shared variables.
#include <vrx32/system.h>

HINSTANCE VRXGInstance;
HINSTANCE VRXCurrentInstance;
int VRXPrevInstance;
int VRXCommandShow;
HINSTANCE VRXDLLInstance;
HWND VRXhWnd;
HDC VRXhDC;
HDC VRXhMemDC;
char VRXcBuf[128];
char VRXtmp1[128];
char VRXtmp2[128];
// VRXLoadint and VRXLoadrem read into this buffer with its full size, so one read takes at most
// 127 characters.
char VRXpp[128];
VRXINFOS VRXInfos;
int nProcessCount;
char TEMPORARYFILE[128];
int VRXWin;
int VRXinternalerror;
