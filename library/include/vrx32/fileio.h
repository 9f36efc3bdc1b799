/* Whole-file block I/O and small file utilities. */
#ifndef VRX32_FILEIO_H
#define VRX32_FILEIO_H

#include <vrx32/base.h>

/* Replaces the file with exactly `bytes` bytes of `buffer`. */
VRXAPI void VRXBsave(const char *path, const void *buffer, int bytes);
/* Reads at most `bytes` bytes (0 or less: the whole file); the count read, or -1. */
VRXAPI int VRXBload(const char *path, void *buffer, int bytes);
/* Appends bytes, creating the file; 0 on success. */
VRXAPI int VRXBappend(const char *path, const void *data, int bytes);
/* 0 when the file exists, -1 when it does not (note the inverted sense). */
VRXAPI int VRXExist(const char *path);
/* Size in bytes, or -1 when the file cannot be opened. */
VRXAPI int VRXFilesize(const char *path);
/* 0 when both files have the same contents, -1 otherwise. */
VRXAPI int VRXFcompare(const char *path1, const char *path2);
/* Copies at most `maxbytes` bytes of `source` into `target` at `offset`; 0 on success. */
VRXAPI int VRXPatchfile(const char *target, const char *source, int offset, int maxbytes);
/* 1 when `string` matches the wildcard `pattern` (* and ?), else 0. */
VRXAPI int VRXPathMatch(const char *string, const char *pattern);

#endif
