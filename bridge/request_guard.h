// Who may talk to the bridge. The Host header must name the loopback
// interface with the bridge's port, so that a web page whose name was
// rebound to 127.0.0.1 is refused. A request with an Origin header must come
// from the bridge's own page or from an origin given on the command line.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RequestGuard {
public:
    enum class Origin { None, Own, Allowed, Refused };

    explicit RequestGuard(std::vector<std::string> allowedOrigins);
    void SetPort(unsigned short port);

    bool HostAllowed(std::string_view host) const;
    // `origin` is the header's value, nothing when the request has none.
    Origin CheckOrigin(std::optional<std::string_view> origin) const;

private:
    static bool Contains(const std::vector<std::string>& list, std::string_view value);
    std::vector<std::string> allowedOrigins_;
    std::vector<std::string> hosts_;
    std::vector<std::string> ownOrigins_;
};
