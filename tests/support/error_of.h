#pragma once

#include <string>

#include "base/exception.h"

namespace px3::testing {

// The message of the exception of type E (a px3::Exception) that the action raises, or
// "(no error)" when it raises none; an exception of another type goes on and fails the test.
template <typename E = Exception, typename Action>
std::string ErrorOf(Action&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "(no error)";
}

}  // namespace px3::testing
