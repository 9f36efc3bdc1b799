// HTTP requests: opening, sending and reading the body as the caller asks.
#include "request.h"

#include <windows.h>

#include <cstring>

using namespace winlayer::internet;

namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// On failure `error` is ERROR_INVALID_HANDLE for an unknown handle or
// ERROR_INTERNET_INCORRECT_HANDLE_TYPE for a handle of another kind, and the result is null; on
// success `error` is 0.
std::shared_ptr<Request> findRequest(HINTERNET handle, DWORD &error) {
  auto object = find(handle);
  error = object == nullptr               ? ERROR_INVALID_HANDLE
          : object->kind != Kind::request ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE
                                          : 0;
  return error != 0 ? nullptr : std::static_pointer_cast<Request>(object);
}

BOOL failTransfer(Request &request, DWORD error) {
  // The request's error text becomes this thread's response info before the failure is returned.
  setResponseInfo(request.errorText);
  return fail(error);
}

std::string textOf(LPCVOID data, DWORD length) {
  if (data == nullptr) return "";
  const char *text = static_cast<const char *>(data);
  // A length of 0xFFFFFFFF means the text ends at its first zero byte.
  return length == 0xFFFFFFFF ? std::string(text) : std::string(text, length);
}

}  // namespace

HINTERNET WINAPI HttpOpenRequestA(HINTERNET connectionHandle, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR,
                                  LPCSTR *acceptTypes, DWORD flags, DWORD_PTR) {
  auto parent = find(connectionHandle);
  if (parent == nullptr || parent->kind != Kind::connection) {
    SetLastError(parent == nullptr ? ERROR_INVALID_HANDLE : ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  auto request = std::make_shared<Request>();
  // A request whose transfer handles could not be made is refused as out of memory.
  if (request->multi == nullptr || request->easy == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  request->parent = parent;
  // An empty or null verb becomes "GET" and a null version "HTTP/1.1"; the accept types are read
  // up to their null entry.
  request->verb = verb != nullptr && verb[0] != '\0' ? verb : "GET";
  request->object = objectName != nullptr ? objectName : "";
  request->version = version != nullptr ? version : "HTTP/1.1";
  request->flags = flags;
  for (LPCSTR *type = acceptTypes; type != nullptr && *type != nullptr; ++type) request->acceptTypes.push_back(*type);
  HINTERNET handle = insert(std::move(request));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI HttpSendRequestA(HINTERNET handle, LPCSTR headers, DWORD headersLength, LPVOID optional,
                             DWORD optionalLength) {
  DWORD error;
  auto request = findRequest(handle, error);
  if (request == nullptr) return fail(error);
  // The io lock keeps sends and reads on one request from running at once.
  std::lock_guard<std::mutex> lock(request->io);
  error = startTransfer(*request, textOf(headers, headersLength), textOf(optional, optionalLength));
  if (error != 0) return fail(error);
  // The receive timeout of the request, else of its connection or session, else the default.
  DWORD limit = setting(*request, &Settings::receiveTimeout).value_or(kDefaultReceiveTimeoutMs);
  error = pumpTransfer(
      *request, [&] { return request->headersDone; }, limit);
  if (error != 0) return failTransfer(*request, error);
  // The transfer ended without complete headers: its own error is given, or
  // ERROR_HTTP_INVALID_SERVER_RESPONSE when it has none.
  if (!request->headersDone) {
    error = errorOf(request->result);
    return failTransfer(*request, error != 0 ? error : ERROR_HTTP_INVALID_SERVER_RESPONSE);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL WINAPI InternetReadFile(HINTERNET handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
  if (bytesRead == nullptr) return fail(ERROR_INVALID_PARAMETER);
  *bytesRead = 0;
  DWORD error;
  auto request = findRequest(handle, error);
  if (request == nullptr) return fail(error);
  if (buffer == nullptr && bytesToRead > 0) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard<std::mutex> lock(request->io);
  if (!request->headersDone) return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // The data timeout wins over the receive timeout, which wins over the default.
  DWORD limit = setting(*request, &Settings::dataReceiveTimeout)
                    .value_or(setting(*request, &Settings::receiveTimeout).value_or(kDefaultReceiveTimeoutMs));
  auto *out = static_cast<char *>(buffer);
  DWORD got = 0;
  while (got < bytesToRead) {
    // Bytes already buffered are copied first; with 300 buffered and 1000 asked, 300 are taken and
    // the loop goes on to fetch more.
    std::size_t take = std::min<std::size_t>(request->available(), bytesToRead - got);
    std::memcpy(out + got, request->body.data() + request->bodyOffset, take);
    request->bodyOffset += take;
    got += static_cast<DWORD>(take);
    // A pending error ends the call, so bytes already copied are delivered before it.
    if (got == bytesToRead || request->deferredError != 0) break;
    if (request->transferDone) {
      error = errorOf(request->result);
      // An error at the end of the transfer fails the call only when nothing was copied in it.
      if (error != 0 && got == 0) return failTransfer(*request, error);
      break;
    }
    if (request->paused) {
      request->paused = false;
      // Resuming a paused transfer can hand over data at once, so the buffer is checked again
      // before waiting.
      curl_easy_pause(request->easy, CURLPAUSE_CONT);
      if (request->available() > 0) continue;
    }
    error = pumpTransfer(
        *request, [&] { return request->available() > 0 || request->paused; }, limit);
    if (error == ERROR_INTERNET_OPERATION_CANCELLED) return failTransfer(*request, error);
    if (error != 0) {
      // What arrived before a time-out is delivered; the time-out is told next.
      request->deferredError = error;
      break;
    }
  }
  // The deferred error is given on the first call that finds nothing more to copy.
  if (got == 0 && request->deferredError != 0) {
    error = request->deferredError;
    return failTransfer(*request, error);
  }
  *bytesRead = got;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
