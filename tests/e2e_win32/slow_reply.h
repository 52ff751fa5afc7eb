#pragma once

#include "win32_driver/wizard.h"

namespace px3::uitest {

// The product connected to the server that trickles its replies (SLOW: 150 KB of big.bin in
// pieces of 8192 bytes every 100 ms), the whole-client fetch confirmed and its reply half-way in,
// as the progress bar tells. Whether it got there.
bool FetchUntilHalfWay(Wizard& wizard);

}  // namespace px3::uitest
