#pragma once

namespace ServiceStandin {

// Shuts down, without a reply, the server side of the connection between our localPort and the
// client's remotePort. cpp-httplib hands a handler no socket and always writes a reply after it;
// shutting the socket down first makes that write fail, so the client sees the connection end
// with nothing received. False when no such connection is open.
bool DropConnection(int localPort, int remotePort);

}  // namespace ServiceStandin
