#pragma once
// Serving an update's remote storage root over HTTPS on 127.0.0.1, for trying an update locally.

#include <string>

namespace quillo::config {

struct ServeOptions {
    std::string root;
    std::string certFile;
    std::string keyFile;
    std::string logFile;    // one line per request: method, path, status
    double maxSeconds = 0;  // stop by itself after this long (0: until interrupted)
};

// Prints the chosen port on its own line, then serves until interrupted or maxSeconds passed.
int Serve(const ServeOptions& options);

}  // namespace quillo::config
