// quorvin-bridge: serves QuorvinDLL.dll to 64-bit programs and web pages
// over HTTP on the loopback interface.
//
// The main thread is the library's user-interface thread: it hosts the
// library and runs the message loop that the library's windows and button
// monitoring need. The network thread serves every client and hands each
// call into the library to this thread.
#include <windows.h>

#include <cstdio>

#include "bridge/access_log.h"
#include "bridge/bridge_api.h"
#include "bridge/bridge_token.h"
#include "bridge/http_server.h"
#include "bridge/library_host.h"
#include "bridge/options.h"
#include "bridge/private_folder.h"
#include "bridge/simulator_control.h"
#include "bridge/ui_dispatcher.h"

namespace {

UiDispatcher* dispatcher = nullptr;

// Ctrl+C, Ctrl+Break or closing the console end the message loop.
BOOL WINAPI OnConsoleControl(DWORD) {
    if (dispatcher) dispatcher->Post([] { PostQuitMessage(0); });
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quorvin-bridge: %s\n%s", error.c_str(), kBridgeUsage);
        return 2;
    }
    auto folder = PrivateFolder(error);
    auto token = folder ? BridgeToken::LoadOrCreate(*folder, error) : std::nullopt;
    if (!token) {
        std::fprintf(stderr, "quorvin-bridge: %s\n", error.c_str());
        return 1;
    }
    if (options->printToken) {
        std::printf("%s\n", token->Text().c_str());
        return 0;
    }
    SimulatorControl simulator;
    if (options->simulator && !simulator.Load()) {
        std::fprintf(stderr, "quorvin-bridge: --simulator, but QuorvinSim.dll is not beside it\n");
        return 1;
    }

    RequestGuard guard(options->allowedOrigins, *token);
    AccessLog log(*folder);
    HttpServer server(guard, log, std::chrono::seconds(options->eventStreamSeconds));
    unsigned short port = server.Listen(options->port, error);
    if (!port) {
        std::fprintf(stderr, "quorvin-bridge: %s\n", error.c_str());
        return 1;
    }

    UiDispatcher ui;
    BridgeApi* api = nullptr;
    LibraryHost library([&api](const nlohmann::json& document) { api->Publish(document); },
                        options->keepImageSeconds);
    BridgeApi bridgeApi(server.Io(), ui, library, options->simulator ? &simulator : nullptr);
    api = &bridgeApi;
    library.Start();
    server.Start(bridgeApi);

    dispatcher = &ui;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    std::printf("Quorvin bridge listening on http://127.0.0.1:%u/\n", port);
    std::fflush(stdout);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    dispatcher = nullptr;
    server.Stop();
    std::printf("Quorvin bridge stopped\n");
    return 0;
}
