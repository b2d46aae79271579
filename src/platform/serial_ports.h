#pragma once
// The serial ports the system reports, with what it tells of each: for "rv38-cli ports" and
// the labels of the port window.

#include <vector>

#include "core/link/port_listing.h"

namespace rv38 {

// In the system's order. Whether a port is openable is read from its permissions, without
// opening it (see serial_ports.cpp).
std::vector<SerialPortListing> SystemSerialPorts();

}  // namespace rv38
