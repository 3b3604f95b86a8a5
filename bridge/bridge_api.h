// The bridge's HTTP API: each request routed to its handler, calls into the
// library handed to the user-interface thread and their answers handed back
// to the network thread.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/event_hub.h"
#include "bridge/http_connection.h"
#include "bridge/library_host.h"
#include "bridge/simulator_control.h"
#include "bridge/ui_dispatcher.h"

class BridgeApi : public RequestHandler {
public:
    // `simulator` is null unless the simulator's requests are accepted.
    BridgeApi(asio::io_context& io, UiDispatcher& ui, LibraryHost& library,
              const SimulatorControl* simulator);

    void Handle(const std::shared_ptr<HttpConnection>& connection) override;
    // From the user-interface thread: an after-scan event's document.
    void Publish(nlohmann::json document);

private:
    struct Call {
        const std::shared_ptr<HttpConnection>& connection;
        // After a prefix route's path: its parameters, with '/' between them.
        std::string_view parameter;
        std::string_view query;
    };
    struct Route {
        http::verb method;
        std::string_view path;  // ends with '/' when parameters follow
        void (BridgeApi::*handle)(const Call& call);
        bool simulatorOnly;
        size_t parameters = 1;  // path segments after a prefix route's path
    };
    static const Route kRoutes[];

    void Page(const Call& call);
    void Status(const Call& call);
    void NextDocument(const Call& call);
    void KeptDocument(const Call& call);
    void DeleteDocument(const Call& call);
    void Register(const Call& call);
    void Events(const Call& call);
    void Scan(const Call& call);
    void Record(const Call& call);
    void Image(const Call& call);
    void DocumentImage(const Call& call);
    void CountryCode(const Call& call);
    void Configure(const Call& call);
    void SimulatorTray(const Call& call);
    void SimulatorPress(const Call& call);

    // Shows a modal window of the library, unless one is open (409), and
    // answers when it is closed.
    void ShowModal(const Call& call, std::function<nlohmann::json()> show);
    // Answers the image file that `file` names on the user-interface thread.
    void ReplyImage(const Call& call, std::function<std::optional<std::wstring>()> file);
    // The sequence that `text` names, or nothing after answering 400.
    std::optional<uint64_t> Sequence(const Call& call, std::string_view text);
    // Runs `work` on the user-interface thread and sends its answer.
    void OnUiThread(const std::shared_ptr<HttpConnection>& connection,
                    std::function<Response()> work);
    // Every few seconds: the image files whose time is up are deleted.
    void SweepImages();
    // The request's JSON object body, or nothing after answering 4xx.
    std::optional<nlohmann::json> JsonBody(const Call& call);

    asio::io_context& io_;
    UiDispatcher& ui_;
    LibraryHost& library_;
    const SimulatorControl* simulator_;
    EventHub events_;
    asio::steady_timer imageSweep_;
};
