// Usage: sample-client-files ROOT
// Writes the sample client file set under ROOT, for the demo's and the benchmarks' central server.
#include <cstdio>
#include <exception>

#include "sample-client-files/sample_client_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-client-files ROOT\n");
        return 2;
    }
    try {
        px3::WriteSampleClientFiles(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sample-client-files: %s\n", error.what());
        return 1;
    }
    return 0;
}
