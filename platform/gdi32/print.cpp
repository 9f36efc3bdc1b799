// Printing into PDF files with cairo: one PDF page per StartPage/EndPage.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "printer.h"

namespace winlayer::gdi {

// A4 at 150 dots per inch.
constexpr int kPrinterDpi = 150;
constexpr int kPageWidth = 1240, kPageHeight = 1754;

// Holds one printer DC's state. pdf is non-null from a successful StartDocA until EndDoc or
// AbortDoc, inPage is true between StartPage and EndPage, and jobs counts the documents started.
struct Printer {
  std::string outputPath;
  std::string documentPath;  // where the open document goes
  Surface page;
  cairo_surface_t *pdf = nullptr;
  bool inPage = false;
  int jobs = 0;
};

// An unfinished document is dropped, not left behind as a partial file.
void dropDocument(Printer &printer) {
  // The cairo surface is destroyed before the file at documentPath is removed, and inPage is
  // cleared so the next document starts with no open page.
  if (!printer.pdf) return;
  cairo_surface_destroy(printer.pdf);
  printer.pdf = nullptr;
  printer.inPage = false;
  std::remove(printer.documentPath.c_str());
}

void destroyPrinter(Printer *printer) {
  // Any open document is dropped first, so its partial file is removed.
  dropDocument(*printer);
  delete printer;
}

int printerCaps(const Printer &, int index) {
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    // Converts dots to millimetres: 1240 * 254 / 1500 = 209 and 1754 * 254 / 1500 = 297.
    case HORZSIZE: return kPageWidth * 254 / (kPrinterDpi * 10);
    case VERTSIZE: return kPageHeight * 254 / (kPrinterDpi * 10);
    case HORZRES: return kPageWidth;
    case VERTRES: return kPageHeight;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB | RC_DIBTODEV;
    case LOGPIXELSX:
    case LOGPIXELSY: return kPrinterDpi;
    default: return 0;
  }
}

HDC createPrinterDC(const char *outputPath) {
  if (!outputPath || !*outputPath) return nullptr;
  GDI_LOCK;
  // Makes a surface DC on the screen and then points it at the page framebuffer, so drawing
  // through this DC lands on the page.
  HDC handle = createSurfaceDC(screenSurface(), POINT{0, 0}, RECT{0, 0, 0, 0});
  DeviceContext *dc = dcFromHandle(handle);
  auto *printer = new Printer;
  printer->outputPath = outputPath;
  printer->page.width = kPageWidth;
  printer->page.height = kPageHeight;
  printer->page.depth = 32;
  // The page is 1240 by 1754 pixels and starts white.
  printer->page.pixels.assign(static_cast<size_t>(kPageWidth) * kPageHeight, 0xFFFFFF);
  dc->type = DeviceContext::Type::Printer;
  dc->printer = printer;
  dc->surface = &printer->page;
  dc->bounds = RECT{0, 0, kPageWidth, kPageHeight};
  return handle;
}

}  // namespace winlayer::gdi

using namespace winlayer::gdi;

namespace {

// Any DC that is not a printer DC fails with ERROR_INVALID_HANDLE.
Printer *printerOf(HDC handle) {
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc || !dc->printer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return dc->printer;
}

void writePage(Printer &printer) {
  // The framebuffer holds 4 bytes per pixel. It is copied row by row because cairo's stride may be
  // wider than 1240 * 4.
  cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageWidth, kPageHeight);
  unsigned char *data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  // cairo requires a flush before its data is written directly and mark_dirty afterwards.
  cairo_surface_flush(image);
  for (int y = 0; y < kPageHeight; ++y)
    std::memcpy(data + static_cast<size_t>(y) * stride,
                printer.page.pixels.data() + static_cast<size_t>(y) * kPageWidth, kPageWidth * 4);
  cairo_surface_mark_dirty(image);
  cairo_t *cr = cairo_create(printer.pdf);
  // Scaling by 72 / 150 maps the 1240 dots onto the page width of 595.2 points.
  cairo_scale(cr, 72.0 / kPrinterDpi, 72.0 / kPrinterDpi);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  // Emits the page, so later drawing goes onto a new PDF page.
  cairo_surface_show_page(printer.pdf);
}

}  // namespace

int WINAPI StartDocA(HDC handle, const DOCINFOA *info) {
  GDI_LOCK;
  Printer *printer = printerOf(handle);
  // Only one document may be open per DC at a time.
  if (!printer || printer->pdf) return SP_ERROR;
  // When lpszOutput is given, it replaces the path passed to createPrinterDC.
  printer->documentPath = info && info->lpszOutput ? info->lpszOutput : printer->outputPath;
  // The page size in points is 595.2 by 841.92.
  printer->pdf = cairo_pdf_surface_create(printer->documentPath.c_str(), kPageWidth * 72.0 / kPrinterDpi,
                                          kPageHeight * 72.0 / kPrinterDpi);
  if (cairo_surface_status(printer->pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(printer->pdf);
    printer->pdf = nullptr;
    SetLastError(ERROR_ACCESS_DENIED);
    return SP_ERROR;
  }
  if (info && info->lpszDocName)
    cairo_pdf_surface_set_metadata(printer->pdf, CAIRO_PDF_METADATA_TITLE, info->lpszDocName);
  // Successful jobs are numbered 1, 2, 3 and so on for each DC.
  return ++printer->jobs;
}

int WINAPI StartPage(HDC handle) {
  GDI_LOCK;
  Printer *printer = printerOf(handle);
  if (!printer || !printer->pdf || printer->inPage) return SP_ERROR;
  // Each page starts blank white.
  std::fill(printer->page.pixels.begin(), printer->page.pixels.end(), 0xFFFFFF);
  printer->inPage = true;
  return 1;
}

int WINAPI EndPage(HDC handle) {
  GDI_LOCK;
  Printer *printer = printerOf(handle);
  if (!printer || !printer->pdf || !printer->inPage) return SP_ERROR;
  writePage(*printer);
  printer->inPage = false;
  return 1;
}

int WINAPI EndDoc(HDC handle) {
  GDI_LOCK;
  Printer *printer = printerOf(handle);
  if (!printer || !printer->pdf) return SP_ERROR;
  // A page that is still open is written rather than lost.
  if (printer->inPage) {
    writePage(*printer);
    printer->inPage = false;
  }
  cairo_surface_finish(printer->pdf);
  // The status is read after cairo_surface_finish, which completes writing the file.
  bool ok = cairo_surface_status(printer->pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(printer->pdf);
  printer->pdf = nullptr;
  if (!ok) {
    SetLastError(ERROR_WRITE_PROTECT);
    return SP_ERROR;
  }
  return 1;
}

int WINAPI AbortDoc(HDC handle) {
  GDI_LOCK;
  Printer *printer = printerOf(handle);
  if (!printer || !printer->pdf) return SP_ERROR;
  dropDocument(*printer);
  return 1;
}
