/*
 * Gives the Windows path separator, the backslash.
 */
#include "platform/path_delimiter.h"

namespace px3 {

char PathDelimiter() {
    return '\\';
}

}  // namespace px3
