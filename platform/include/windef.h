/* Basic types of the Windows interfaces, as the system uses them on 64-bit
   Linux: fixed-width integers (LONG is 32 bits), opaque handles, and
   pointer-sized message parameters. */
#ifndef WINLAYER_WINDEF_H
#define WINLAYER_WINDEF_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
/* In C++ the exported functions get C linkage, so their symbol names stay unmangled and C and C++
   callers bind to the same library entries. */
#define WINLAYER_EXTERN_C extern "C"
#else
#define WINLAYER_EXTERN_C extern
#endif
/* Marks a declaration as exported from the shared library even when the library is built with
   hidden visibility by default. */
#define WINLAYER_EXPORT __attribute__((visibility("default")))
#define WINAPI
#define CALLBACK
#define APIENTRY
#define WINAPIV
/* WINAPI, CALLBACK and the others above expand to nothing because 64-bit Linux has one calling
   convention. Each *API marker gives a declaration both C linkage and export. */
#define WINBASEAPI WINLAYER_EXTERN_C WINLAYER_EXPORT
#define WINUSERAPI WINLAYER_EXTERN_C WINLAYER_EXPORT
#define WINGDIAPI WINLAYER_EXTERN_C WINLAYER_EXPORT
#define CONST const
#define VOID void
#define FAR
#define NEAR

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
/* Fixed at 32 bits, unlike C long, which is 64 bits on Linux. Structures built from LONG therefore
   keep their Windows sizes, such as a 16-byte RECT. */
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef BYTE BOOLEAN;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORD64;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef LONG_PTR SSIZE_T;
typedef int32_t HRESULT;
/* A 16-bit code unit; wchar_t is 32 bits on Linux and cannot stand in for it. */
typedef uint16_t WCHAR;
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef DWORD LCID;
typedef WORD LANGID;

typedef void *PVOID, *LPVOID;
typedef const void *LPCVOID;
typedef BYTE *PBYTE, *LPBYTE;
typedef WORD *PWORD, *LPWORD;
typedef DWORD *PDWORD, *LPDWORD;
typedef LONG *PLONG, *LPLONG;
typedef INT *PINT, *LPINT;
typedef UINT *PUINT, *LPUINT;
typedef BOOL *PBOOL, *LPBOOL;
typedef CHAR *PCHAR, *LPCH, *PCH, *PSTR, *LPSTR, *NPSTR;
typedef const CHAR *LPCCH, *PCCH, *PCSTR, *LPCSTR;
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;
typedef COLORREF *LPCOLORREF;

/* Both are pointer-sized (64 bits), so one message parameter can carry a pointer. LPARAM and
   LRESULT are signed. */
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void *HANDLE;
typedef HANDLE *PHANDLE, *LPHANDLE;
/* Each handle kind points to its own struct type, so passing an HDC where an HWND is expected
   fails to compile. The struct is only named and its member is never used. */
#define DECLARE_HANDLE(name) \
  struct name##__ {          \
    int unused;              \
  };                         \
  typedef struct name##__ *name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HTASK);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
/* GDI object handles are all plain void pointers, so unlike the handles above they convert into
   each other with no compiler check. */
typedef void *HGDIOBJ;
typedef HGDIOBJ HBITMAP, HBRUSH, HPEN, HFONT, HPALETTE, HRGN;
typedef HANDLE HGLOBAL, HLOCAL;
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef NULL
#define NULL 0
#endif
#define MAX_PATH 260

#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
/* LOWORD(0x12345678) is 0x5678 and HIWORD is 0x1234. HIWORD masks after shifting, so bits above 31
   of a 64-bit value are dropped. */
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
#define MAKELONG(a, b) \
  ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
/* The cast to DWORD before widening zero-extends the value. For example, MAKELPARAM(0, 0x8000) is
   the positive 0x80000000, not a negative LPARAM. */
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
/* True when no bit above bit 15 is set. MAKEINTRESOURCE(101) yields the pointer value 101, which
   passes, while a string address above 0xFFFF fails. */
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
/* Red is the low byte and blue is bits 16 to 23, so RGB(0x12, 0x34, 0x56) is 0x00563412 and
   GetRValue of it is 0x12. The top byte stays zero. */
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define UNREFERENCED_PARAMETER(p) (void)(p)

typedef struct tagRECT {
  LONG left, top, right, bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT *LPCRECT;
typedef struct tagPOINT {
  LONG x, y;
} POINT, *PPOINT, *LPPOINT;
typedef struct tagSIZE {
  LONG cx, cy;
} SIZE, *PSIZE, *LPSIZE;
typedef struct tagPOINTS {
  SHORT x, y;
} POINTS;

#endif
