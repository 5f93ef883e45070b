#include "base/public_address.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace vq {
namespace {

struct V4Range {
  std::uint32_t base;
  int bits;
};

constexpr std::uint32_t v4(int a, int b, int c, int d) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(c) << 8) | static_cast<std::uint32_t>(d);
}

constexpr std::array<V4Range, 13> kBlockedV4{{
    {v4(0, 0, 0, 0), 8},        // "this network"; 0.0.0.0 reaches the machine itself
    {v4(10, 0, 0, 0), 8},       // private
    {v4(100, 64, 0, 0), 10},    // shared address space (carrier NAT)
    {v4(127, 0, 0, 0), 8},      // loopback
    {v4(169, 254, 0, 0), 16},   // link-local, cloud metadata services
    {v4(172, 16, 0, 0), 12},    // private
    {v4(192, 0, 0, 0), 24},     // protocol assignments
    {v4(192, 168, 0, 0), 16},   // private
    {v4(198, 18, 0, 0), 15},    // benchmarking
    {v4(192, 0, 2, 0), 24},     // documentation
    {v4(198, 51, 100, 0), 24},  // documentation
    {v4(203, 0, 113, 0), 24},   // documentation
    {v4(224, 0, 0, 0), 3},      // multicast, reserved, broadcast
}};

bool public_v4(std::uint32_t host_order) {
  for (const auto& r : kBlockedV4) {
    std::uint32_t mask = r.bits == 0 ? 0 : ~std::uint32_t{0} << (32 - r.bits);
    if ((host_order & mask) == r.base) return false;
  }
  return true;
}

std::uint32_t v4_at(const std::uint8_t* bytes) { return v4(bytes[0], bytes[1], bytes[2], bytes[3]); }

bool starts_with(const std::uint8_t* bytes, std::initializer_list<std::uint8_t> prefix) {
  return std::memcmp(bytes, prefix.begin(), prefix.size()) == 0;
}

bool public_v6(const std::uint8_t* b) {
  static constexpr std::uint8_t kZero[16] = {};
  // :: and ::1
  if (std::memcmp(b, kZero, 15) == 0 && (b[15] == 0 || b[15] == 1)) return false;
  // ::a.b.c.d (compatible) and ::ffff:a.b.c.d (mapped) reach IPv4 hosts.
  if (std::memcmp(b, kZero, 12) == 0) return public_v4(v4_at(b + 12));
  if (std::memcmp(b, kZero, 10) == 0 && b[10] == 0xff && b[11] == 0xff) return public_v4(v4_at(b + 12));
  // NAT64 64:ff9b::/96 and 64:ff9b:1::/48 translate to the embedded IPv4 address.
  if (starts_with(b, {0x00, 0x64, 0xff, 0x9b})) return public_v4(v4_at(b + 12));
  // 6to4 2002::/16 carries its IPv4 address in bytes 2 to 5.
  if (starts_with(b, {0x20, 0x02})) return public_v4(v4_at(b + 2));
  if ((b[0] & 0xfe) == 0xfc) return false;                     // unique local fc00::/7
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return false;     // link-local fe80::/10
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) return false;     // site-local fec0::/10
  if (b[0] == 0xff) return false;                              // multicast
  if (starts_with(b, {0x20, 0x01, 0x0d, 0xb8})) return false;  // documentation
  return true;
}

}  // namespace

bool is_public_address(const sockaddr* address, socklen_t length) {
  if (!address) return false;
  if (address->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return public_v4(ntohl(in->sin_addr.s_addr));
  }
  if (address->sa_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    return public_v6(in6->sin6_addr.s6_addr);
  }
  return false;
}

}  // namespace vq
