// Printer device contexts: pages are drawn into a framebuffer at the
// printer's resolution and each finished page goes into a PDF file.
#ifndef WINLAYER_GDI32_PRINTER_H
#define WINLAYER_GDI32_PRINTER_H

#include "gdi.h"

namespace winlayer::gdi {

void destroyPrinter(Printer *printer);
int printerCaps(const Printer &printer, int index);

}  // namespace winlayer::gdi

#endif
