/*
 * Finds one TCP connection of this process by its two port numbers and shuts it down, going
 * through the descriptors listed in /proc/self/fd because the caller has no socket to pass in.
 */
#include "devtools/service_standin/DropConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

namespace ServiceStandin {
namespace {

// A descriptor that is not a socket, has no peer or is not IPv4 simply counts as no match.
bool PortIs(int fd, int port, int (*query)(int, sockaddr*, socklen_t*)) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    if (address.ss_family != AF_INET) return false;
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port) == port;
}

}  // namespace

bool DropConnection(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::string name = entry.path().filename().string();
        int fd = -1;
        auto [ptr, parse] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (parse != std::errc() || ptr != name.data() + name.size()) continue;
        // Both ends must match: the listening socket shares localPort but has no peer, and other
        // clients differ in remotePort.
        if (PortIs(fd, localPort, ::getsockname) && PortIs(fd, remotePort, ::getpeername)) {
            return ::shutdown(fd, SHUT_RDWR) == 0;
        }
    }
    return false;
}

}  // namespace ServiceStandin
