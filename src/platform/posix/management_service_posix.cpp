#include "base/exception.h"
#include "platform/management_service.h"

namespace px3 {

namespace {

// There is no Windows management service here: connecting always fails.
class PosixManagementService : public ManagementService {
  public:
    std::unique_ptr<ManagementConnection> ConnectServer(std::string_view,
                                                        std::string_view) override {
        throw Exception("The management service is not available on this system");
    }
};

}  // namespace

ManagementService& SystemManagementService() {
    static PosixManagementService service;
    return service;
}

}  // namespace px3
