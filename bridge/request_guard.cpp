#include "bridge/request_guard.h"

#include <algorithm>
#include <cctype>

RequestGuard::RequestGuard(std::vector<std::string> allowedOrigins)
    : allowedOrigins_(std::move(allowedOrigins)) {}

void RequestGuard::SetPort(unsigned short port) {
    hosts_.clear();
    ownOrigins_.clear();
    for (const char* name : {"127.0.0.1", "localhost"}) {
        std::string host = std::string(name) + ":" + std::to_string(port);
        hosts_.push_back(host);
        ownOrigins_.push_back("http://" + host);
        if (port == 80) {
            hosts_.push_back(name);
            ownOrigins_.push_back(std::string("http://") + name);
        }
    }
}

bool RequestGuard::Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::any_of(list.begin(), list.end(), [value](const std::string& entry) {
        return entry.size() == value.size() &&
               std::equal(entry.begin(), entry.end(), value.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

bool RequestGuard::HostAllowed(std::string_view host) const { return Contains(hosts_, host); }

RequestGuard::Origin RequestGuard::CheckOrigin(std::optional<std::string_view> origin) const {
    if (!origin) return Origin::None;
    if (Contains(ownOrigins_, *origin)) return Origin::Own;
    if (Contains(allowedOrigins_, *origin)) return Origin::Allowed;
    return Origin::Refused;
}
