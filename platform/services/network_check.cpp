/*
 * Walks the system's interface list until one entry counts as connected.
 */
#include "platform/services/network_check.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace pw {

bool networkLooksReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // unsure: assume online
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // ifa_addr may be null, so it is tested before its family is read below.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
    const int family = i->ifa_addr->sa_family;
    found = (family == AF_INET || family == AF_INET6) && (i->ifa_flags & IFF_RUNNING);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace pw
