// The system's texts of the last-error codes, as FormatMessage returns them.
#include "error_texts.h"

#include <algorithm>
#include <iterator>

namespace {

// Each entry pairs a code with a static string. Every text in the table ends in "\r\n", so a
// caller printing one on a line of its own gets that line ending already in place.
struct ErrorText {
  DWORD code;
  const char *text;
};

// Sorted by code.
constexpr ErrorText kErrorTexts[] = {
    {0, "The operation completed successfully.\r\n"},
    {1, "Incorrect function.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {3, "The system cannot find the path specified.\r\n"},
    {4, "The system cannot open the file.\r\n"},
    {5, "Access is denied.\r\n"},
    {6, "The handle is invalid.\r\n"},
    {8, "Not enough storage is available to process this command.\r\n"},
    {13, "The data is invalid.\r\n"},
    {14, "Not enough storage is available to complete this operation.\r\n"},
    {19, "The media is write protected.\r\n"},
    {32, "The process cannot access the file because it is being used by another process.\r\n"},
    {38, "Reached the end of the file.\r\n"},
    {50, "The request is not supported.\r\n"},
    {80, "The file exists.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {109, "The pipe has been ended.\r\n"},
    {111, "The file name is too long.\r\n"},
    {112, "There is not enough space on the disk.\r\n"},
    {120, "This function is not supported on this system.\r\n"},
    {122, "The data area passed to a system call is too small.\r\n"},
    {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {126, "The specified module could not be found.\r\n"},
    {127, "The specified procedure could not be found.\r\n"},
    {145, "The directory is not empty.\r\n"},
    {183, "Cannot create a file when that file already exists.\r\n"},
    {206, "The filename or extension is too long.\r\n"},
    {259, "No more data is available.\r\n"},
    {487, "Attempt to access invalid address.\r\n"},
    {995, "The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {998, "Invalid access to memory location.\r\n"},
    {1223, "The operation was canceled by the user.\r\n"},
    {1400, "Invalid window handle.\r\n"},
    {1401, "Invalid menu handle.\r\n"},
    {1407, "Cannot find window class.\r\n"},
    {1410, "Class already exists.\r\n"},
    {1411, "Class does not exist.\r\n"},
    {1460, "This operation returned because the timeout period expired.\r\n"},
    {1812, "The specified image file did not contain a resource section.\r\n"},
    {1813, "The specified resource type cannot be found in the image file.\r\n"},
    {1814, "The specified resource name cannot be found in the image file.\r\n"},
    {12001, "No more handles could be generated at this time.\r\n"},
    {12002, "The operation timed out\r\n"},
    {12003, "An extended error was returned from the server.\r\n"},
    {12004, "An internal error occurred.\r\n"},
    {12005, "The URL is invalid.\r\n"},
    {12006, "The URL does not use a recognized protocol\r\n"},
    {12007, "The server name or address could not be resolved\r\n"},
    {12008, "A protocol with the required capabilities was not found\r\n"},
    {12009, "The option is invalid\r\n"},
    {12010, "The length is incorrect for the option type\r\n"},
    {12011, "The option value cannot be set\r\n"},
    {12012, "Internet support has been shut down\r\n"},
    {12013, "The user name was not allowed\r\n"},
    {12014, "The password was not allowed\r\n"},
    {12015, "The login request was denied\r\n"},
    {12016, "The requested operation is invalid\r\n"},
    {12017, "The operation has been canceled\r\n"},
    {12018, "The supplied handle is the wrong type for the requested operation\r\n"},
    {12019, "The handle is in the wrong state for the requested operation\r\n"},
    {12020, "The request cannot be made on a Proxy session\r\n"},
    {12028, "The requested item could not be located\r\n"},
    {12029, "A connection with the server could not be established\r\n"},
    {12030, "The connection with the server was terminated abnormally\r\n"},
    {12031, "The connection with the server was reset\r\n"},
    {12038, "The server name on the certificate is invalid or does not match\r\n"},
    {12045, "The certificate authority is invalid or incorrect\r\n"},
    {12150, "The requested header was not found\r\n"},
    {12152, "The server returned an invalid or unrecognized response\r\n"},
    {12153, "The server returned an invalid header\r\n"},
    {12154, "The request made to HTTP_QUERY_INFO is invalid\r\n"},
    {12156, "The redirection failed because either the scheme changed or all attempts made to redirect failed\r\n"},
    {12157, "An error occurred in the secure channel support\r\n"},
};

}  // namespace

// Looks the code up with a binary search and returns a pointer to static text that lives for the
// whole program. It returns nullptr when the table has no entry for the code, so callers must
// handle that case, for example code 7 or any code above 12157.
const char *winlayer::systemErrorText(DWORD code) {
  // lower_bound needs kErrorTexts to stay in ascending code order; an entry added out of order
  // makes codes silently unfindable. The lambda compares an entry against the bare DWORD, so no
  // ErrorText has to be built for the search. For example, asking for 9 stops at the entry for 13,
  // the first code not below 9.
  auto found = std::lower_bound(std::begin(kErrorTexts), std::end(kErrorTexts), code,
                                [](const ErrorText &entry, DWORD wanted) { return entry.code < wanted; });
  // Both checks are needed. A code beyond the last entry, such as 20000, yields end, and a code
  // between entries, such as 9, lands on a different code (13). Either case returns nullptr, while
  // 0 matches the first entry.
  return found != std::end(kErrorTexts) && found->code == code ? found->text : nullptr;
}
