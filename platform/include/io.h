/* C runtime file search: the files of one folder whose names match a
   wildcard pattern ("*" and "?", case ignored), listed by name. */
#ifndef WINLAYER_IO_H
#define WINLAYER_IO_H

#include <windef.h>

#include <time.h>

#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

typedef unsigned long _fsize_t;

struct _finddata_t {
  unsigned attrib;
  time_t time_create;
  time_t time_access;
  time_t time_write;
  _fsize_t size;
  char name[260];
};

/* A search handle, or -1 (errno ENOENT) when nothing matches. */
WINLAYER_EXTERN_C WINLAYER_EXPORT intptr_t _findfirst(const char *pattern, struct _finddata_t *found);
/* 0 with the next match, or -1 (errno ENOENT) when there is none left. */
WINLAYER_EXTERN_C WINLAYER_EXPORT int _findnext(intptr_t handle, struct _finddata_t *found);
WINLAYER_EXTERN_C WINLAYER_EXPORT int _findclose(intptr_t handle);

#endif
