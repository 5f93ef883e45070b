#pragma once
// Which socket addresses a fetch of a user-given web address may reach. A
// link typed or pasted into a note must never make the program talk to the
// machine itself or to the local network (routers, printers, other services).
#include <sys/socket.h>

namespace vq {

// False for loopback, unspecified, private, shared (carrier NAT), link-local,
// multicast, broadcast and reserved addresses, also when an IPv6 address
// carries one of those IPv4 addresses (mapped, compatible, NAT64, 6to4).
// Families other than IPv4 and IPv6 are never public.
bool is_public_address(const sockaddr* address, socklen_t length);

}  // namespace vq
