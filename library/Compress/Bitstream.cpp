/* The library's shared bit stream: cursors, rack and mask as exported
   variables, and the four bit routines that applications may call on
   their own buffers. */
#include <vrx32/compress.h>

BYTE *VRXadrsource = nullptr;
BYTE *VRXadrdest = nullptr;
DWORD VRXmask = 0x80;
DWORD VRXrack = 0;
DWORD VRXpaksize = 0;
const BYTE VRXmasktable[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
const BYTE VRXbittable[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

void VRXOutputBit(int bit) {
  if (bit) VRXrack |= VRXmask;
  VRXmask = (VRXmask & 0xFF) >> 1;
  if (VRXmask == 0) {
    *VRXadrdest++ = static_cast<BYTE>(VRXrack);
    ++VRXpaksize;
    VRXrack = 0;
    VRXmask = 0x80;
  }
}

void VRXOutputBits(DWORD code, int count) {
  for (int bit = count - 1; bit >= 0; --bit) VRXOutputBit((code >> bit) & 1u);
}

int VRXInputBit(void) {
  if ((VRXmask & 0xFF) == 0x80) VRXrack = *VRXadrsource++;
  int value = (VRXrack & VRXmask) ? 1 : 0;
  DWORD before = VRXmask & 0xFF;
  VRXmask = before <= 1 ? 0x80 : before >> 1;
  return value;
}

DWORD VRXInputBits(int count) {
  DWORD value = 0;
  for (int i = 0; i < count; ++i) value = (value << 1) | static_cast<DWORD>(VRXInputBit());
  return value;
}
