#include "bridge/bridge_api.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "bridge/register_file.h"
#include "bridge/web_page.h"

namespace {

constexpr int kDefaultWaitSeconds = 30;
constexpr int kMaxWaitSeconds = 300;
constexpr size_t kMaxSampleName = 64;
constexpr DWORD kMaxImageBytes = 64 * 1024 * 1024;
// Images are deleted within this long of their time.
constexpr std::chrono::seconds kImageSweepInterval{2};

// An answer about a document carries its sequence to the access log.
Response JsonResponse(http::status status, const nlohmann::json& body) {
    Response response{status, 11};
    response.set(http::field::content_type, "application/json; charset=utf-8");
    if (body.is_object() && body.contains("sequence") && body["sequence"].is_number_unsigned())
        response.set(HttpConnection::kLogSequence, std::to_string(body["sequence"].get<uint64_t>()));
    response.body() = body.dump();
    return response;
}

Response ErrorResponse(http::status status, const std::string& message) {
    return JsonResponse(status, {{"error", message}});
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The value of `name` in a query string; nothing when absent.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        size_t end = std::min(query.find('&'), query.size());
        std::string_view pair = query.substr(0, end);
        size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name)
            return equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return std::nullopt;
}

// A path segment naming an image: A, B, F or S.
std::optional<char> ImageSide(std::string_view text) {
    std::string_view sides = LibraryHost::kImageSides;
    if (text.size() != 1 || sides.find(text[0]) == std::string_view::npos) return std::nullopt;
    return text[0];
}

constexpr char kImageSidesError[] = "images are A, B, F and S";
constexpr char kNoSuchImage[] = "the document has no such image";

// `count` non-empty segments with '/' between them.
bool HasSegments(std::string_view text, size_t count) {
    size_t found = 0;
    for (;;) {
        size_t slash = text.find('/');
        if (text.substr(0, slash).empty()) return false;
        ++found;
        if (slash == std::string_view::npos) return found == count;
        text.remove_prefix(slash + 1);
    }
}

bool IsSampleName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxSampleName &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '_' || c == '-';
           });
}

const char* ImageContentType(const char* extension) {
    std::string upper(extension);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "JPG" || upper == "JPEG") return "image/jpeg";
    if (upper == "PNG") return "image/png";
    if (upper == "BMP") return "image/bmp";
    if (upper == "TIF" || upper == "TIFF") return "image/tiff";
    return "application/octet-stream";
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    std::optional<std::string> bytes;
    if (GetFileSizeEx(file, &size) && size.QuadPart <= kMaxImageBytes) {
        std::string data(static_cast<size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (ReadFile(file, data.data(), DWORD(data.size()), &read, nullptr) && read == data.size())
            bytes = std::move(data);
    }
    CloseHandle(file);
    return bytes;
}

}  // namespace

const BridgeApi::Route BridgeApi::kRoutes[] = {
    {http::verb::get, "/", &BridgeApi::Page, false},
    {http::verb::get, "/v1/status", &BridgeApi::Status, false},
    {http::verb::get, "/v1/documents/next", &BridgeApi::NextDocument, false},
    {http::verb::get, "/v1/documents/", &BridgeApi::KeptDocument, false},
    {http::verb::delete_, "/v1/documents/", &BridgeApi::DeleteDocument, false},
    {http::verb::get, "/v1/events", &BridgeApi::Events, false},
    {http::verb::post, "/v1/scan", &BridgeApi::Scan, false},
    {http::verb::post, "/v1/register", &BridgeApi::Register, false},
    {http::verb::get, "/v1/record", &BridgeApi::Record, false},
    {http::verb::get, "/v1/images/", &BridgeApi::Image, false},
    {http::verb::get, "/v1/images/", &BridgeApi::DocumentImage, false, 2},
    {http::verb::get, "/v1/country-codes/", &BridgeApi::CountryCode, false},
    {http::verb::post, "/v1/configure", &BridgeApi::Configure, false},
    {http::verb::post, "/v1/simulator/tray", &BridgeApi::SimulatorTray, true},
    {http::verb::post, "/v1/simulator/press", &BridgeApi::SimulatorPress, true},
};

BridgeApi::BridgeApi(asio::io_context& io, UiDispatcher& ui, LibraryHost& library,
                     const SimulatorControl* simulator)
    : io_(io), ui_(ui), library_(library), simulator_(simulator), events_(io), imageSweep_(io) {
    SweepImages();
}

void BridgeApi::SweepImages() {
    imageSweep_.expires_after(kImageSweepInterval);
    imageSweep_.async_wait([this](beast::error_code error) {
        if (error) return;
        ui_.Post([this] { library_.DeleteExpiredImages(); });
        SweepImages();
    });
}

void BridgeApi::Handle(const std::shared_ptr<HttpConnection>& connection) {
    const Request& request = connection->request();
    std::string_view target = request.target();
    size_t question = target.find('?');
    std::string_view path = target.substr(0, question);
    std::string_view query =
        question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    std::string allowed;
    for (const Route& route : kRoutes) {
        if (route.simulatorOnly && !simulator_) continue;
        std::string_view parameter;
        bool prefix = route.path.size() > 1 && route.path.back() == '/';
        if (prefix) {
            if (!path.starts_with(route.path)) continue;
            parameter = path.substr(route.path.size());
            if (!HasSegments(parameter, route.parameters)) continue;
        } else if (path != route.path) {
            continue;
        }
        if (request.method() != route.method) {
            std::string method(http::to_string(route.method));
            if (allowed.find(method) == std::string::npos)
                allowed += (allowed.empty() ? "" : ", ") + method;
            continue;
        }
        (this->*route.handle)(Call{connection, parameter, query});
        return;
    }
    if (!allowed.empty()) {
        Response response = ErrorResponse(http::status::method_not_allowed, "method not allowed");
        response.set(http::field::allow, allowed);
        connection->Reply(std::move(response));
    } else {
        connection->ReplyError(http::status::not_found, "no such resource");
    }
}

void BridgeApi::Publish(nlohmann::json document) {
    asio::post(io_, [this, document = std::move(document)] { events_.Publish(document); });
}

void BridgeApi::OnUiThread(const std::shared_ptr<HttpConnection>& connection,
                           std::function<Response()> work) {
    // The connection is released on the network thread only.
    auto task = [this, connection, work = std::move(work)]() mutable {
        Response response;
        try {
            response = work();
        } catch (const std::exception& error) {
            response = ErrorResponse(http::status::internal_server_error, error.what());
        }
        asio::post(io_, [connection = std::move(connection), response = std::move(response)]() mutable {
            connection->Reply(std::move(response));
        });
    };
    if (!ui_.Post(std::move(task)))
        connection->ReplyError(http::status::service_unavailable, "the bridge is stopping");
}

std::optional<nlohmann::json> BridgeApi::JsonBody(const Call& call) {
    const Request& request = call.connection->request();
    nlohmann::json body = nlohmann::json::parse(request.body(), nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        call.connection->ReplyError(http::status::bad_request, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

void BridgeApi::Page(const Call& call) {
    Response response{http::status::ok, 11};
    response.set(http::field::content_type, "text/html; charset=utf-8");
    response.set("Content-Security-Policy",
                 "default-src 'self'; script-src 'self' 'unsafe-inline'; "
                 "style-src 'self' 'unsafe-inline'; img-src 'self' blob:; frame-ancestors 'none'");
    response.set(http::field::x_frame_options, "DENY");
    response.body() = std::string(WebPage());
    call.connection->Reply(std::move(response));
}

void BridgeApi::Status(const Call& call) {
    bool simulator = simulator_ != nullptr;
    OnUiThread(call.connection, [this, simulator] {
        nlohmann::json status = library_.Status();
        status["simulator"] = simulator;
        return JsonResponse(http::status::ok, status);
    });
}

void BridgeApi::NextDocument(const Call& call) {
    int timeout = kDefaultWaitSeconds;
    if (auto text = QueryValue(call.query, "timeout")) {
        auto value = ParseNumber<int>(*text);
        if (!value || *value < 0 || *value > kMaxWaitSeconds) {
            call.connection->ReplyError(http::status::bad_request,
                                        "timeout must be whole seconds from 0 to 300");
            return;
        }
        timeout = *value;
    }
    std::optional<uint64_t> after;
    if (auto text = QueryValue(call.query, "after")) {
        after = ParseNumber<uint64_t>(*text);
        if (!after) {
            call.connection->ReplyError(http::status::bad_request, "after must be a sequence number");
            return;
        }
    }
    events_.WaitForNext(call.connection, std::chrono::seconds(timeout), after);
}

void BridgeApi::Events(const Call& call) {
    std::optional<uint64_t> lastEventId;
    auto header = call.connection->request().find("Last-Event-ID");
    if (header != call.connection->request().end())
        lastEventId = ParseNumber<uint64_t>(header->value());
    events_.Subscribe(call.connection, lastEventId);
}

std::optional<uint64_t> BridgeApi::Sequence(const Call& call, std::string_view text) {
    auto sequence = ParseNumber<uint64_t>(text);
    if (!sequence)
        call.connection->ReplyError(http::status::bad_request, "a document is named by its sequence");
    return sequence;
}

void BridgeApi::KeptDocument(const Call& call) {
    auto sequence = Sequence(call, call.parameter);
    if (!sequence) return;
    if (auto document = events_.Document(*sequence))
        call.connection->Reply(std::move(*document));
    else
        call.connection->ReplyError(http::status::not_found, events_.NotKept(*sequence));
}

void BridgeApi::DeleteDocument(const Call& call) {
    auto sequence = Sequence(call, call.parameter);
    if (!sequence) return;
    OnUiThread(call.connection, [this, sequence = *sequence] {
        auto deleted = library_.DeleteImages(sequence);
        if (!deleted) return ErrorResponse(http::status::not_found, "no such document yet");
        asio::post(io_, [this, sequence] { events_.Withdraw(sequence); });
        return JsonResponse(http::status::ok, {{"sequence", sequence}, {"deleted", *deleted}});
    });
}

void BridgeApi::Register(const Call& call) {
    auto body = JsonBody(call);
    if (!body) return;
    OnUiThread(call.connection, [this, body = std::move(*body)] {
        RegisterFile file = WriteRegisterFile(
            body, [this](uint64_t sequence) { return library_.Traveller(sequence); });
        if (!file.written) return JsonResponse(http::status::unprocessable_entity, file.error);
        Response response{http::status::ok, 11};
        response.set(http::field::content_type, "application/xml; charset=utf-8");
        response.set(http::field::content_disposition, "attachment; filename=\"parte-viajeros.xml\"");
        response.body() = std::move(file.xml);
        return response;
    });
}

// The scan's document is kept with the events, before its answer goes.
void BridgeApi::Scan(const Call& call) {
    ShowModal(call, [this] {
        nlohmann::json document = library_.ShowScanWindow();
        asio::post(io_, [this, document] { events_.Keep(document); });
        return document;
    });
}

void BridgeApi::Configure(const Call& call) {
    ShowModal(call, [this] { return library_.ShowConfiguration(); });
}

void BridgeApi::ShowModal(const Call& call, std::function<nlohmann::json()> show) {
    call.connection->WatchForClose([] {});
    OnUiThread(call.connection, [this, show = std::move(show)] {
        if (library_.WindowOpen())
            return ErrorResponse(http::status::conflict, "a window of the library is open");
        return JsonResponse(http::status::ok, show());
    });
}

void BridgeApi::Record(const Call& call) {
    OnUiThread(call.connection,
               [this] { return JsonResponse(http::status::ok, library_.CurrentDocument()); });
}

void BridgeApi::Image(const Call& call) {
    auto side = ImageSide(call.parameter);
    if (!side) {
        call.connection->ReplyError(http::status::not_found, kImageSidesError);
        return;
    }
    ReplyImage(call, [this, side = *side] { return library_.ImageFile(side); });
}

// Only the files the bridge recorded for the document, never a path taken
// from the request.
void BridgeApi::DocumentImage(const Call& call) {
    size_t slash = call.parameter.find('/');
    auto sequence = Sequence(call, call.parameter.substr(0, slash));
    if (!sequence) return;
    auto side = ImageSide(call.parameter.substr(slash + 1));
    if (!side) {
        call.connection->ReplyError(http::status::not_found, kImageSidesError);
        return;
    }
    if (!events_.Keeps(*sequence)) {
        call.connection->ReplyError(http::status::not_found, events_.NotKept(*sequence));
        return;
    }
    if (!events_.HasImage(*sequence, *side)) {
        call.connection->ReplyError(http::status::not_found, kNoSuchImage);
        return;
    }
    ReplyImage(call, [this, sequence = *sequence, side = *side] {
        return library_.ImageFile(sequence, side);
    });
}

void BridgeApi::ReplyImage(const Call& call, std::function<std::optional<std::wstring>()> file) {
    // Read where the library writes its files, so that none is half written.
    OnUiThread(call.connection, [file = std::move(file)] {
        auto path = file();
        auto bytes = path ? ReadFileBytes(*path) : std::nullopt;
        if (!bytes) return ErrorResponse(http::status::not_found, kNoSuchImage);
        Response response{http::status::ok, 11};
        response.set(http::field::content_type, ImageContentType(IDGetExtImg()));
        response.body() = std::move(*bytes);
        return response;
    });
}

void BridgeApi::CountryCode(const Call& call) {
    std::string code(call.parameter);
    bool letters = code.size() == 3 && std::all_of(code.begin(), code.end(), [](unsigned char c) {
                       return std::isalpha(c);
                   });
    if (!letters) {
        call.connection->ReplyError(http::status::bad_request, "a country code is three letters");
        return;
    }
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    OnUiThread(call.connection, [this, code] {
        int number = library_.CountryNumber(code);
        if (number < 0) return ErrorResponse(http::status::not_found, "unknown country code");
        return JsonResponse(http::status::ok, {{"code", code}, {"number", number}});
    });
}

void BridgeApi::SimulatorTray(const Call& call) {
    auto body = JsonBody(call);
    if (!body) return;
    auto sample = body->find("sample");
    if (sample == body->end() || !sample->is_string() ||
        !IsSampleName(sample->get_ref<const std::string&>())) {
        call.connection->ReplyError(http::status::bad_request,
                                    "sample must be a name of letters, digits, _ and -");
        return;
    }
    std::string name = *sample;
    if (!simulator_->SampleExists(name)) {
        call.connection->ReplyError(http::status::not_found, "no such sample: " + name);
        return;
    }
    OnUiThread(call.connection, [this, name] {
        simulator_->TrayPut(name);
        return JsonResponse(http::status::ok, {{"tray", simulator_->TraySize()}});
    });
}

void BridgeApi::SimulatorPress(const Call& call) {
    auto body = JsonBody(call);
    if (!body) return;
    auto button = body->find("button");
    if (button == body->end() || !button->is_number_integer() || *button < 1 || *button > 3) {
        call.connection->ReplyError(http::status::bad_request, "button must be 1, 2 or 3");
        return;
    }
    int pressed = *button;
    OnUiThread(call.connection, [this, pressed] {
        simulator_->PressButton(pressed);
        return JsonResponse(http::status::ok, {{"pressed", pressed}});
    });
}
