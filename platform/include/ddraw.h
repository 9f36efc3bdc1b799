/* DirectDraw, the part the system uses: the DirectDraw object, off-screen
   surfaces in system memory (also over memory the caller provides) and the
   result codes. */
#ifndef WINLAYER_DDRAW_H
#define WINLAYER_DDRAW_H

#include <windows.h>

#ifndef WINLAYER_GUID_DEFINED
#define WINLAYER_GUID_DEFINED
/* Guarded by WINLAYER_GUID_DEFINED, so another header may define the same type first without a
   clash. */
typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID, IID, *LPGUID;
/* Here REFIID is a pointer to a const IID, so interface identifiers are passed by address. */
typedef const IID *REFIID;
#endif

#ifndef S_OK
#define S_OK ((HRESULT)0L)
#endif
#ifndef S_FALSE
#define S_FALSE ((HRESULT)1L)
#endif
#ifndef E_NOTIMPL
#define E_NOTIMPL ((HRESULT)0x80004001L)
#endif
#ifndef E_NOINTERFACE
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#endif
#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005L)
#endif
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG ((HRESULT)0x80070057L)
#endif
#ifndef SUCCEEDED
/* Only the sign counts: S_FALSE (1) is a success and every code with the top bit set is a failure. */
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif

#define _FACDD 0x876
/* ORs the code into 0x88760000, which sets the failure bit and facility 0x876. For example,
   MAKE_DDHRESULT(5) is 0x88760005, a negative HRESULT, so FAILED is true for it. */
#define MAKE_DDHRESULT(code) ((HRESULT)(0x88760000UL | (code)))

/* The DirectDraw names for the common result codes are aliases of the generic COM values. */
#define DD_OK S_OK
#define DD_FALSE S_FALSE
#define DDERR_GENERIC E_FAIL
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_UNSUPPORTED E_NOTIMPL
#define DDERR_ALREADYINITIALIZED MAKE_DDHRESULT(5)
#define DDERR_CANNOTATTACHSURFACE MAKE_DDHRESULT(10)
#define DDERR_CANNOTDETACHSURFACE MAKE_DDHRESULT(20)
#define DDERR_CURRENTLYNOTAVAIL MAKE_DDHRESULT(40)
#define DDERR_EXCEPTION MAKE_DDHRESULT(55)
#define DDERR_HEIGHTALIGN MAKE_DDHRESULT(90)
#define DDERR_INCOMPATIBLEPRIMARY MAKE_DDHRESULT(95)
#define DDERR_INVALIDCAPS MAKE_DDHRESULT(100)
#define DDERR_INVALIDCLIPLIST MAKE_DDHRESULT(110)
#define DDERR_INVALIDMODE MAKE_DDHRESULT(120)
#define DDERR_INVALIDOBJECT MAKE_DDHRESULT(130)
#define DDERR_INVALIDPIXELFORMAT MAKE_DDHRESULT(145)
#define DDERR_INVALIDRECT MAKE_DDHRESULT(150)
#define DDERR_LOCKEDSURFACES MAKE_DDHRESULT(160)
#define DDERR_NO3D MAKE_DDHRESULT(170)
#define DDERR_NOALPHAHW MAKE_DDHRESULT(180)
#define DDERR_NOEXCLUSIVEMODE MAKE_DDHRESULT(225)
#define DDERR_OUTOFVIDEOMEMORY MAKE_DDHRESULT(380)
#define DDERR_SURFACEBUSY MAKE_DDHRESULT(430)
#define DDERR_SURFACELOST MAKE_DDHRESULT(450)
#define DDERR_NOTLOCKED MAKE_DDHRESULT(584)

/* Surface description flags */
#define DDSD_CAPS 0x00000001L
/* DDSD flags in dwFlags mark which fields of a DDSURFACEDESC hold meaningful values. */
#define DDSD_HEIGHT 0x00000002L
#define DDSD_WIDTH 0x00000004L
#define DDSD_PITCH 0x00000008L
/* Marks lpSurface as valid, which is how a surface is laid over memory the caller provides. */
#define DDSD_LPSURFACE 0x00000800L
#define DDSD_PIXELFORMAT 0x00001000L

/* Surface capabilities */
#define DDSCAPS_OFFSCREENPLAIN 0x00000040L
/* Capability bits are ORed together in DDSCAPS.dwCaps. */
#define DDSCAPS_PRIMARYSURFACE 0x00000200L
#define DDSCAPS_SYSTEMMEMORY 0x00000800L
#define DDSCAPS_VIDEOMEMORY 0x00004000L

/* Pixel format flags */
#define DDPF_PALETTEINDEXED8 0x00000020L
/* With DDPF_RGB, the bit count and channel masks in DDPIXELFORMAT describe the pixels. */
#define DDPF_RGB 0x00000040L

/* Cooperative levels and locking */
#define DDSCL_NORMAL 0x00000008L
#define DDSCL_EXCLUSIVE 0x00000010L
#define DDSCL_FULLSCREEN 0x00000001L
/* With this Lock flag, Lock waits rather than failing while the surface is busy. */
#define DDLOCK_WAIT 0x00000001L

typedef struct _DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
} DDCOLORKEY;

typedef struct _DDSCAPS {
  DWORD dwCaps;
} DDSCAPS, *LPDDSCAPS;

typedef struct _DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
} DDPIXELFORMAT, *LPDDPIXELFORMAT;

/* dwFlags, with the DDSD bits, tells which of the fields that follow are set. */
typedef struct _DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  /* The distance in bytes from one row to the next, which may exceed width times bytes per pixel. */
  LONG lPitch;
  DWORD dwBackBufferCount;
  DWORD dwRefreshRate;
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  LPVOID lpSurface;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
} DDSURFACEDESC, *LPDDSURFACEDESC;

#ifdef __cplusplus

#ifndef WINLAYER_IUNKNOWN_DEFINED
#define WINLAYER_IUNKNOWN_DEFINED
/* The destructor is protected, so an object cannot be deleted through an interface pointer. Its
   lifetime is ended by Release. */
struct IUnknown {
  virtual HRESULT WINAPI QueryInterface(REFIID iid, void **object) = 0;
  virtual ULONG WINAPI AddRef() = 0;
  virtual ULONG WINAPI Release() = 0;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown *LPUNKNOWN;
#endif

struct IDirectDrawSurface : IUnknown {
  virtual HRESULT WINAPI GetSurfaceDesc(LPDDSURFACEDESC description) = 0;
  /* A successful Lock fills description with the surface's memory. The caller pairs it with
     Unlock. */
  virtual HRESULT WINAPI Lock(LPRECT area, LPDDSURFACEDESC description, DWORD flags, HANDLE event) = 0;
  virtual HRESULT WINAPI Unlock(LPVOID pointer) = 0;
  virtual HRESULT WINAPI IsLost() = 0;
  virtual HRESULT WINAPI Restore() = 0;

 protected:
  ~IDirectDrawSurface() = default;
};
typedef IDirectDrawSurface *LPDIRECTDRAWSURFACE;

struct IDirectDraw : IUnknown {
  /* outer is the COM aggregation argument, and a new surface is returned through surface. */
  virtual HRESULT WINAPI CreateSurface(LPDDSURFACEDESC description, LPDIRECTDRAWSURFACE *surface, IUnknown *outer) = 0;
  virtual HRESULT WINAPI GetDisplayMode(LPDDSURFACEDESC description) = 0;
  virtual HRESULT WINAPI SetCooperativeLevel(HWND window, DWORD flags) = 0;

 protected:
  ~IDirectDraw() = default;
};
typedef IDirectDraw *LPDIRECTDRAW;

/* These macros give C-style call names that forward to the member functions. They are declared
   only for C++. */
#define IDirectDraw_CreateSurface(p, a, b, c) (p)->CreateSurface(a, b, c)
#define IDirectDraw_GetDisplayMode(p, a) (p)->GetDisplayMode(a)
#define IDirectDraw_SetCooperativeLevel(p, a, b) (p)->SetCooperativeLevel(a, b)
#define IDirectDraw_Release(p) (p)->Release()
#define IDirectDrawSurface_Lock(p, a, b, c, d) (p)->Lock(a, b, c, d)
#define IDirectDrawSurface_Unlock(p, a) (p)->Unlock(a)
#define IDirectDrawSurface_GetSurfaceDesc(p, a) (p)->GetSurfaceDesc(a)
#define IDirectDrawSurface_Release(p) (p)->Release()

/* Creates the DirectDraw object of the display; `driver` must be null. */
WINLAYER_EXTERN_C WINLAYER_EXPORT HRESULT WINAPI DirectDrawCreate(GUID *driver, LPDIRECTDRAW *object, IUnknown *outer);

#endif

#endif
