#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace px3 {

// A property value as the management service gives it, its parts written as text (GBK): nothing
// (a null or empty value), one value, or an array of values.
struct ManagementValue {
    enum class Kind { kNull, kScalar, kArray };

    static ManagementValue Null() { return {Kind::kNull, {}}; }
    static ManagementValue Scalar(std::string text) { return {Kind::kScalar, {std::move(text)}}; }
    static ManagementValue Array(std::vector<std::string> elements) {
        return {Kind::kArray, std::move(elements)};
    }

    Kind kind = Kind::kNull;
    std::vector<std::string> texts;  // one for kScalar, the elements for kArray
};

// One object of a query's result.
class ManagementObject {
  public:
    virtual ~ManagementObject() = default;

    // The value of the named property; nothing when the object has no such property or its value
    // cannot be read.
    virtual std::optional<ManagementValue> Property(std::string_view name) = 0;
};

// A connection to one namespace of the management service.
class ManagementConnection {
  public:
    virtual ~ManagementConnection() = default;

    // Runs a query of the service's query language; the first object of its result, or null when
    // it finds nothing. Fails with Exception when the service refuses or fails the query.
    virtual std::unique_ptr<ManagementObject> FirstObject(std::string_view query) = 0;
};

// The Windows management service, reached through its scripting object.
class ManagementService {
  public:
    virtual ~ManagementService() = default;

    // Connects to a namespace on a computer ("." for this one). Fails with Exception.
    virtual std::unique_ptr<ManagementConnection> ConnectServer(std::string_view computer,
                                                                std::string_view nameSpace) = 0;
};

// The system's management service.
ManagementService& SystemManagementService();

}  // namespace px3
