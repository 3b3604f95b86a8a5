#include "bridge/event_hub.h"

#include <algorithm>

const EventHub::Kept& EventHub::Add(const nlohmann::json& document, bool event) {
    Kept kept{document.at("sequence").get<uint64_t>(), document.dump(), {}, event};
    const nlohmann::json images = document.value("images", nlohmann::json::object());
    for (const auto& image : images.items()) kept.imageSides += image.key();
    latest_ = std::max(latest_, kept.sequence);
    kept_.push_back(std::move(kept));
    if (kept_.size() > kKeptDocuments) kept_.pop_front();
    return kept_.back();
}

const EventHub::Kept* EventHub::Find(uint64_t sequence) const {
    for (const Kept& document : kept_)
        if (document.sequence == sequence) return &document;
    return nullptr;
}

const EventHub::Kept* EventHub::FirstEventAfter(uint64_t sequence) const {
    for (const Kept& document : kept_)
        if (document.event && document.sequence > sequence) return &document;
    return nullptr;
}

Response EventHub::DocumentResponse(const Kept& document) {
    Response response{http::status::ok, 11};
    response.set(http::field::content_type, "application/json; charset=utf-8");
    response.set(HttpConnection::kLogSequence, std::to_string(document.sequence));
    response.body() = document.body;
    return response;
}

std::shared_ptr<const std::string> EventHub::EventFrame(const Kept& document) {
    return std::make_shared<const std::string>("id: " + std::to_string(document.sequence) +
                                               "\nevent: document\ndata: " + document.body +
                                               "\n\n");
}

void EventHub::WaitForNext(const std::shared_ptr<HttpConnection>& connection,
                           std::chrono::seconds timeout, std::optional<uint64_t> after) {
    if (after) {
        if (const Kept* document = FirstEventAfter(*after)) {
            connection->Reply(DocumentResponse(*document));
            return;
        }
    }
    if (!connection->HoldSlot()) return;
    Waiter& waiter = waiters_.emplace_back(Waiter{connection, asio::steady_timer(io_, timeout)});
    HttpConnection* key = connection.get();
    waiter.timer.async_wait([this, key](beast::error_code error) {
        if (error) return;
        auto found = std::find_if(waiters_.begin(), waiters_.end(),
                                  [key](const Waiter& w) { return w.connection.get() == key; });
        if (found == waiters_.end()) return;
        auto connection = found->connection;
        waiters_.erase(found);
        connection->Reply(Response{http::status::no_content, 11});
    });
    connection->WatchForClose([this, key] { Forget(key); });
}

void EventHub::Subscribe(const std::shared_ptr<HttpConnection>& connection,
                         std::optional<uint64_t> lastEventId) {
    if (!connection->HoldSlot()) return;
    HttpConnection* key = connection.get();
    connection->StartEventStream([this, key] { Forget(key); });
    if (lastEventId)
        for (const Kept& document : kept_)
            if (document.event && document.sequence > *lastEventId)
                connection->SendEvent(EventFrame(document));
    if (!connection->Closed()) subscribers_.push_back(connection);
}

void EventHub::Publish(const nlohmann::json& document) {
    const Kept& latest = Add(document, true);

    std::list<Waiter> answered;
    answered.swap(waiters_);
    for (Waiter& waiter : answered) {
        waiter.timer.cancel();
        waiter.connection->Reply(DocumentResponse(latest));
    }
    auto frame = EventFrame(latest);
    for (const auto& subscriber : std::vector(subscribers_)) subscriber->SendEvent(frame);
}

void EventHub::Keep(const nlohmann::json& document) { Add(document, false); }

std::optional<Response> EventHub::Document(uint64_t sequence) const {
    const Kept* document = Find(sequence);
    if (!document) return std::nullopt;
    return DocumentResponse(*document);
}

std::string EventHub::NotKept(uint64_t sequence) const {
    if (sequence == 0 || sequence > latest_) return "no such document yet";
    return "document " + std::to_string(sequence) +
           " is no longer kept by the bridge (deleted, or older than the last " +
           std::to_string(kKeptDocuments) + ")";
}

bool EventHub::HasImage(uint64_t sequence, char side) const {
    const Kept* document = Find(sequence);
    return document && document->imageSides.find(side) != std::string::npos;
}

void EventHub::Withdraw(uint64_t sequence) {
    std::erase_if(kept_, [sequence](const Kept& document) { return document.sequence == sequence; });
}

void EventHub::Forget(HttpConnection* connection) {
    waiters_.remove_if([connection](const Waiter& w) { return w.connection.get() == connection; });
    std::erase_if(subscribers_, [connection](const auto& s) { return s.get() == connection; });
}
