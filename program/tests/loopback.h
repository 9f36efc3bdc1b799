// A port of 127.0.0.1 where nothing listens, for hosts that must not answer.
#ifndef VORLIX_TESTS_LOOPBACK_H
#define VORLIX_TESTS_LOOPBACK_H

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// Binding to port 0 lets the system pick a free loopback port. Once the socket is closed nothing
// listens there, so a connection to the returned host is refused.
inline std::string closedLoopbackHost() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
  ::close(probe);
  return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

#endif
