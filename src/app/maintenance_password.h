#pragma once

#include <string>

namespace px3 {

// The maintenance password that guards the server connection: four upper-case letters and eight
// digits, joined at run time from the two pieces of the deployment; stored nowhere as a whole.
std::string MaintenancePassword();

}  // namespace px3
