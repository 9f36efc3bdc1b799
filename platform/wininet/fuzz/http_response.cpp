// Arbitrary bytes as a server's whole answer to one GET over loopback: the
// status line, the headers and the body must be refused or read, and every
// query answered, without reading or writing outside a buffer.
#include <windows.h>
#include <wininet.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Guards `answer`, which the fuzz thread replaces for each input while the server thread copies
// it.
std::mutex answerMutex;
std::string answer;  // what the server sends to the next connection
// Loopback listening socket and the port the system gave it, both set once in LLVMFuzzerInitialize
// before the server thread starts.
int listener = -1;
int port = 0;

// One connection at a time: read the request up to its blank line, send the
// answer, close.
void serve() {
  for (;;) {
    int client = accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    std::string request;
    char chunk[1024];
    // Reading stops at the blank line that ends the request headers, or when the client closes or
    // fails; any request body is not read.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t got = recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      request.append(chunk, static_cast<size_t>(got));
    }
    std::string bytes;
    {
      std::lock_guard<std::mutex> lock(answerMutex);
      // A copy is taken under the lock so the send below runs without holding it.
      bytes = answer;
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
      // MSG_NOSIGNAL keeps a client that has already closed from raising SIGPIPE and ending the
      // process.
      ssize_t wrote = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) break;
      sent += static_cast<size_t>(wrote);
    }
    close(client);
  }
}

// Each header is asked for three ways: into 8 bytes, too small for most values, so the
// short-buffer path runs; into 4096 bytes; and as a number. Results are ignored: only memory
// errors count.
void query(HINTERNET request, DWORD level) {
  char small[8];
  DWORD length = sizeof small;
  HttpQueryInfoA(request, level, small, &length, nullptr);
  char buffer[4096];
  length = sizeof buffer;
  HttpQueryInfoA(request, level, buffer, &length, nullptr);
  DWORD number = 0;
  length = sizeof number;
  HttpQueryInfoA(request, level | HTTP_QUERY_FLAG_NUMBER, &number, &length, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Binding to port 0 lets the system choose a free port, which getsockname then reads back; any
  // failure aborts, since no input could run.
  listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
    std::abort();
  port = ntohs(address.sin_port);
  std::thread(serve).detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Inputs over 65536 bytes are skipped.
  if (size > (1u << 16)) return 0;
  {
    std::lock_guard<std::mutex> lock(answerMutex);
    answer.assign(reinterpret_cast<const char *>(data), size);
  }
  HINTERNET session = InternetOpenA("fuzz", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  // Two seconds bounds each wait on the server.
  DWORD timeout = 2000;
  InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
  HINTERNET connection = InternetConnectA(session, "127.0.0.1", static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                                          INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "GET", "/page", nullptr, nullptr, nullptr, 0, 0);
  if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
    for (DWORD level : {HTTP_QUERY_STATUS_CODE, HTTP_QUERY_STATUS_TEXT, HTTP_QUERY_CONTENT_LENGTH,
                        HTTP_QUERY_CONTENT_TYPE, HTTP_QUERY_RAW_HEADERS, HTTP_QUERY_RAW_HEADERS_CRLF})
      query(request, level);
    char body[1000];
    DWORD got = 0;
    // The body is drained 1000 bytes at a time until a read fails or returns nothing.
    while (InternetReadFile(request, body, sizeof body, &got) && got > 0) {
    }
  }
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  InternetCloseHandle(session);
  return 0;
}
