#pragma once

namespace px3 {

// The character the system puts between a folder and a name in it: '\' on Windows, '/' elsewhere.
char PathDelimiter();

}  // namespace px3
