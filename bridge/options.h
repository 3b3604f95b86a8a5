// The bridge's command line.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct BridgeOptions {
    static constexpr unsigned short kDefaultPort = 8731;
    unsigned short port = kDefaultPort;         // 0: the system chooses one
    std::vector<std::string> allowedOrigins;    // lower-case "scheme://host[:port]"
    bool simulator = false;                     // the /v1/simulator/ requests
    unsigned keepImageSeconds = 60 * 60;        // after a document's event
    unsigned eventStreamSeconds = 300;          // then the client reconnects
    bool printToken = false;                    // print the token and end
};

// The options, or nothing with `error` set.
std::optional<BridgeOptions> ParseOptions(int argc, char** argv, std::string& error);

extern const char kBridgeUsage[];
