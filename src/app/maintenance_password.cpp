/*
 * Joins the deployment's letter piece and the decimal text of its number piece into the
 * maintenance password.
 */
#include "app/maintenance_password.h"

#include "base/text.h"
#include "deployment/deployment_constants.h"

namespace px3 {

std::string MaintenancePassword() {
    return std::string(PX3_MAINTENANCE_PASSWORD_LETTERS) +
           IntToStr(PX3_MAINTENANCE_PASSWORD_NUMBER);
}

}  // namespace px3
