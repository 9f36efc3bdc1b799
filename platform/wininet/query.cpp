// Header queries on a sent request.
#include "request.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

using namespace winlayer::internet;

namespace {

// Records `error` as the thread's last error and returns FALSE, so each failure path in
// HttpQueryInfoA is one statement.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Maps a query level to the header it reads; any other level gets null, which answerOf turns into
// an invalid-query error.
const char *headerNameOf(DWORD level) {
  switch (level) {
    case HTTP_QUERY_CONTENT_TYPE: return "Content-Type";
    case HTTP_QUERY_CONTENT_LENGTH: return "Content-Length";
    default: return nullptr;
  }
}

// The value of the `occurrence`-th header `name`, trimmed; false when absent.
bool findHeader(const std::vector<std::string> &lines, const char *name, DWORD occurrence, std::string &value) {
  std::size_t nameLength = std::strlen(name);
  // Starts at 1 because the first stored line is the status line, never a header.
  for (std::size_t at = 1; at < lines.size(); ++at) {
    const std::string &line = lines[at];
    // The name must be followed directly by ':' and is matched without case, so "content-type:"
    // matches but "Content-Types:" and "Content-Type :" do not.
    if (line.size() <= nameLength || line[nameLength] != ':' || strncasecmp(line.c_str(), name, nameLength) != 0) {
      continue;
    }
    // Skips matches until the requested one: with occurrence 1, the first match is passed over and
    // the second is returned.
    if (occurrence-- > 0) continue;
    std::size_t first = line.find_first_not_of(" \t", nameLength + 1);
    std::size_t last = line.find_last_not_of(" \t");
    // Drops blanks on both sides, so "Content-Type:  text/html " gives "text/html"; a header with
    // nothing after the colon gives "".
    value = first == std::string::npos ? "" : line.substr(first, last - first + 1);
    return true;
  }
  return false;
}

// The answer to a query as text; false with the error code when there is none.
bool answerOf(const Request &request, DWORD level, DWORD occurrence, std::string &answer, DWORD &error) {
  // Preset so that each branch that fails without its own reason reports a missing header.
  error = ERROR_HTTP_HEADER_NOT_FOUND;
  switch (level) {
    // A status code is only known once a status line was parsed, so an empty one counts as not
    // found; both status queries have only occurrence 0.
    case HTTP_QUERY_STATUS_CODE: answer = request.statusCode; return occurrence == 0 && !answer.empty();
    case HTTP_QUERY_STATUS_TEXT: answer = request.statusText; return occurrence == 0;
    case HTTP_QUERY_RAW_HEADERS_CRLF:
    case HTTP_QUERY_RAW_HEADERS: {
      // Each line ends in CR LF, or in a zero byte with a second one at the end.
      bool crlf = level == HTTP_QUERY_RAW_HEADERS_CRLF;
      answer.clear();
      for (const std::string &line : request.headLines)
        answer += line + (crlf ? std::string("\r\n") : std::string(1, '\0'));
      // The CR LF form ends with one extra CR LF, the blank line that closes a head.
      answer += crlf ? "\r\n" : "";
      return true;
    }
    default:
      if (const char *name = headerNameOf(level)) return findHeader(request.headLines, name, occurrence, answer);
      error = ERROR_HTTP_INVALID_QUERY_REQUEST;
      return false;
  }
}

}  // namespace

// The caller may learn the needed size by passing a null or short buffer; on success the index,
// when given, moves on so repeated calls walk through repeated headers.
BOOL WINAPI HttpQueryInfoA(HINTERNET handle, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index) {
  auto object = find(handle);
  if (object == nullptr) return fail(ERROR_INVALID_HANDLE);
  if (object->kind != Kind::request) return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (bufferLength == nullptr) return fail(ERROR_INVALID_PARAMETER);
  const auto &request = static_cast<const Request &>(*object);
  // The driving thread writes the head under this mutex from libcurl's header callback, so reading
  // it here sees either none of a line or all of it.
  std::lock_guard<std::mutex> lock(request.headMutex);
  // Refused until the blank line ending a final head has been seen.
  if (!request.headersDone) return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // Only the low 16 bits name the query; the upper bits carry modifiers such as
  // HTTP_QUERY_FLAG_NUMBER.
  DWORD level = infoLevel & 0xFFFF;
  std::string answer;
  DWORD error;
  if (!answerOf(request, level, index != nullptr ? *index : 0, answer, error)) return fail(error);
  if ((infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0) {
    // A number always needs exactly one DWORD, whatever the text's length.
    if (buffer == nullptr || *bufferLength < sizeof(DWORD)) {
      *bufferLength = sizeof(DWORD);
      return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    // Parsed as decimal; text that does not start with digits gives 0 rather than an error.
    DWORD number = static_cast<DWORD>(std::strtoul(answer.c_str(), nullptr, 10));
    std::memcpy(buffer, &number, sizeof number);
    *bufferLength = sizeof number;
  } else {
    // Room is needed for the terminator; on failure the length reported counts it, on success the
    // length written back does not.
    if (buffer == nullptr || *bufferLength < answer.size() + 1) {
      *bufferLength = static_cast<DWORD>(answer.size() + 1);
      return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, answer.data(), answer.size());
    static_cast<char *>(buffer)[answer.size()] = '\0';
    *bufferLength = static_cast<DWORD>(answer.size());
  }
  // Only a successful answer advances the index.
  if (index != nullptr) ++*index;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
