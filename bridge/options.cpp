#include "bridge/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

const char kBridgeUsage[] =
    "usage: quorvin-bridge [--port N] [--allow-origin ORIGIN]... [--keep-images MINUTES]\n"
    "                      [--event-stream-seconds N] [--simulator] | --print-token\n"
    "  --port N                  TCP port on 127.0.0.1 (default 8731; 0 lets the system choose)\n"
    "  --allow-origin ORIGIN     a web origin allowed to call the bridge, e.g. https://recepcion.example\n"
    "  --keep-images MINUTES     delete a document's image files this long after it (default 60;\n"
    "                            a fraction such as 0.5 is taken to the second)\n"
    "  --event-stream-seconds N  end each event stream after N seconds (default 300, at least 5)\n"
    "  --simulator               accept /v1/simulator/tray and /v1/simulator/press\n"
    "  --print-token             print this user's token for clients' Authorization header\n";

namespace {

std::optional<unsigned> ParseCount(const std::string& text, unsigned least, unsigned most) {
    unsigned value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
        value < least || value > most)
        return std::nullopt;
    return value;
}

// Minutes with an optional decimal fraction ("90", "0.5"), as whole
// seconds, rounded.
std::optional<unsigned> ParseMinutesAsSeconds(const std::string& text, unsigned mostMinutes) {
    const size_t point = text.find('.');
    auto minutes = ParseCount(text.substr(0, point), 0, mostMinutes);
    if (!minutes) return std::nullopt;
    unsigned seconds = *minutes * 60;
    if (point == std::string::npos) return seconds;
    const std::string fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.size() > 3 ||
        !std::all_of(fraction.begin(), fraction.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    unsigned scale = 1, value = 0;
    for (char digit : fraction) {
        value = value * 10 + unsigned(digit - '0');
        scale *= 10;
    }
    seconds += (value * 60 + scale / 2) / scale;
    if (seconds > mostMinutes * 60) return std::nullopt;
    return seconds;
}

std::optional<unsigned short> ParsePort(const std::string& text) {
    auto value = ParseCount(text, 0, 65535);
    if (!value) return std::nullopt;
    return static_cast<unsigned short>(*value);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An origin as browsers send it: http or https, a host name or address, an
// optional port, nothing else. A wildcard or "null" is no origin.
std::optional<std::string> ParseOrigin(const std::string& text) {
    const std::string origin = Lower(text);
    const size_t schemeEnd = origin.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    const std::string scheme = origin.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    std::string host = origin.substr(schemeEnd + 3);
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']', colon) == std::string::npos) {
        if (!ParsePort(host.substr(colon + 1))) return std::nullopt;
        host.resize(colon);
    }
    if (host.empty()) return std::nullopt;
    const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
    const std::string name = bracketed ? host.substr(1, host.size() - 2) : host;
    const bool plain = std::all_of(name.begin(), name.end(), [bracketed](unsigned char c) {
        return bracketed ? std::isxdigit(c) || c == ':' : std::isalnum(c) || c == '-' || c == '.';
    });
    if (!plain) return std::nullopt;
    return origin;
}

}  // namespace

std::optional<BridgeOptions> ParseOptions(int argc, char** argv, std::string& error) {
    BridgeOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--port" && hasValue) {
            auto port = ParsePort(argv[++i]);
            if (!port) {
                error = "not a port: " + std::string(argv[i]);
                return std::nullopt;
            }
            options.port = *port;
        } else if (argument == "--allow-origin" && hasValue) {
            auto origin = ParseOrigin(argv[++i]);
            if (!origin) {
                error = "not an origin (scheme://host[:port], no wildcard): " + std::string(argv[i]);
                return std::nullopt;
            }
            options.allowedOrigins.push_back(*origin);
        } else if (argument == "--keep-images" && hasValue) {
            auto seconds = ParseMinutesAsSeconds(argv[++i], 7 * 24 * 60);
            if (!seconds) {
                error = "--keep-images takes minutes, 0 to 10080 (0.5 is half a minute): " +
                        std::string(argv[i]);
                return std::nullopt;
            }
            options.keepImageSeconds = *seconds;
        } else if (argument == "--event-stream-seconds" && hasValue) {
            auto seconds = ParseCount(argv[++i], 5, 24 * 60 * 60);
            if (!seconds) {
                error = "--event-stream-seconds takes 5 to 86400: " + std::string(argv[i]);
                return std::nullopt;
            }
            options.eventStreamSeconds = *seconds;
        } else if (argument == "--simulator") {
            options.simulator = true;
        } else if (argument == "--print-token") {
            options.printToken = true;
        } else {
            error = "unknown option: " + argument;
            return std::nullopt;
        }
    }
    return options;
}
