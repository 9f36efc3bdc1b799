/* vrx32: the library's exported interface, one header per family. */
#ifndef VRX32_H
#define VRX32_H

#include <vrx32/base.h>

#include <vrx32/system.h>     /* start-up and shared state */
#include <vrx32/window.h>     /* windows */
#include <vrx32/dialog.h>     /* dialogs and common dialogs */
#include <vrx32/report.h>     /* error reporting and the console */
#include <vrx32/text.h>       /* text and fonts */
#include <vrx32/timer.h>      /* timers, ticks and the mouse */
#include <vrx32/internet.h>   /* internet client */
#include <vrx32/fileio.h>     /* block file I/O and file utilities */
#include <vrx32/strings.h>    /* byte, bit and string utilities */
#include <vrx32/hash.h>       /* library hash and MD5 */
#include <vrx32/whandle.h>    /* bitmap handles and blits */
#include <vrx32/convert.h>    /* pixel-format conversion and palettes */
#include <vrx32/imagefiles.h> /* BMP, PCX, IFF, GIF, TIFF, JPEG */
#include <vrx32/quant.h>      /* colour quantization */
#include <vrx32/imageproc.h>  /* image processing and colour spaces */
#include <vrx32/compress.h>   /* bit stream and compressors */
#include <vrx32/crypt.h>      /* ciphers and the crypto box */

#endif
