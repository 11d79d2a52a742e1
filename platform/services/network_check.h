#pragma once
// A cheap guess at network reachability: some interface other than loopback is up and
// has an address. It cannot tell a captive portal from the internet; that is enough to
// choose which loading panel shows.
namespace pw {

bool networkLooksReachable();

}  // namespace pw
