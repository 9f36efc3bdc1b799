/* Picture files: readers give a new 16-bit handle brought to the screen
   depth (null on failure); writers bring the handle to the depth they write
   and back. Every writer stores the picture the right way up. */
#ifndef VRX32_IMAGEFILES_H
#define VRX32_IMAGEFILES_H

#include <vrx32/base.h>
#include <vrx32/whandle.h>

VRXAPI WHANDLE *VRXReadBMP(const char *path);
/* 0 on success or when the file cannot be created; 1 without row memory. */
VRXAPI int VRXWriteBMP(const char *path, WHANDLE *handle);

VRXAPI WHANDLE *VRXReadPCX(const char *path);
/* Written as three 8-bit planes; the final conversion's bitmap, 1 when the
   file cannot be created. */
VRXAPI INT_PTR VRXWritePCX(const char *path, WHANDLE *handle);

/* GIF: every image of the file drawn on its logical screen from the top-left
   corner (clipped to it), interlaced images in normal row order. */
VRXAPI WHANDLE *VRXReadGIF(const char *path);
/* A GIF87a file of 256 colours; handles deeper than 8 bits are quantized for
   writing and brought back. Always 0. */
VRXAPI int VRXWriteGIF(const char *path, WHANDLE *handle);

/* TIFF: RGB and palette images. */
VRXAPI WHANDLE *VRXReadTIF(const char *path);
/* Written top row first with one row per strip and the given TIFF
   compression code; a 16-bit handle is written, and left, at 24 bits.
   0, or -4 when the file cannot be created. */
VRXAPI int VRXWriteTIF(const char *path, WHANDLE *handle, int compression);

/* JPEG: JFIF files only; others, Exif ones among them, give null quietly. A
   file the codec gives up on gives null after its reports. */
VRXAPI WHANDLE *VRXReadJPG(const char *path);
/* Quality 0 to 100. The final conversion's bitmap; 1 when the file cannot
   be created or the codec fails. */
VRXAPI INT_PTR VRXWriteJPG(const char *path, WHANDLE *handle, int quality);

/* Picks the writer by the file name's extension, in any case; the path is
   left as given. The writer's result; 0 for a null handle or path, an
   unsupported extension or a declined replacement. */
VRXAPI INT_PTR VRXSaveAnyPicFormat(const char *path, WHANDLE *handle);

#endif
