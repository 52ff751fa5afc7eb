#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "platform/management_service.h"

namespace px3 {

// A management service that answers queries from a table and records every query it is asked.
class FakeManagementService : public ManagementService {
  public:
    using Properties = std::map<std::string, ManagementValue>;

    // The first object of the query's result; queries not given find nothing.
    void Answer(const std::string& query, Properties object) {
        answers_[query] = std::move(object);
    }
    // The query fails as a refused query does.
    void Refuse(const std::string& query) { refused_.push_back(query); }
    void RefuseConnecting() { refuseConnecting_ = true; }

    const std::vector<std::string>& Queries() const { return queries_; }

    std::unique_ptr<ManagementConnection> ConnectServer(std::string_view computer,
                                                        std::string_view nameSpace) override {
        if (refuseConnecting_ || computer != "." || nameSpace != "root\\cimv2") {
            throw Exception("connection refused");
        }
        return std::make_unique<Connection>(*this);
    }

  private:
    class Object : public ManagementObject {
      public:
        explicit Object(Properties properties) : properties_(std::move(properties)) {}
        std::optional<ManagementValue> Property(std::string_view name) override {
            const auto found = properties_.find(std::string(name));
            return found == properties_.end() ? std::nullopt
                                              : std::optional<ManagementValue>(found->second);
        }

      private:
        Properties properties_;
    };

    class Connection : public ManagementConnection {
      public:
        explicit Connection(FakeManagementService& service) : service_(service) {}
        std::unique_ptr<ManagementObject> FirstObject(std::string_view query) override {
            const std::string text(query);
            service_.queries_.push_back(text);
            for (const std::string& refused : service_.refused_) {
                if (refused == text) {
                    throw Exception("Invalid query");
                }
            }
            const auto found = service_.answers_.find(text);
            return found == service_.answers_.end() ? nullptr
                                                    : std::make_unique<Object>(found->second);
        }

      private:
        FakeManagementService& service_;
    };

    std::map<std::string, Properties> answers_;
    std::vector<std::string> refused_;
    std::vector<std::string> queries_;
    bool refuseConnecting_ = false;
};

}  // namespace px3
