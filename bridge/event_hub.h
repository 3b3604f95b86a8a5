// The after-scan events as clients receive them: long polls waiting for the
// next document and server-sent event streams, each holding one of the
// slots for waiting requests. Keeps the last documents, those of scan
// requests too, so that a client that names the last event it saw misses
// none and one that names a document gets it again. Network thread only.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/http_connection.h"

class EventHub {
public:
    static constexpr size_t kKeptDocuments = 32;

    explicit EventHub(asio::io_context& io) : io_(io) {}

    // Answers with the first document after `after` (the next one when
    // nothing is given), or 204 after `timeout`.
    void WaitForNext(const std::shared_ptr<HttpConnection>& connection,
                     std::chrono::seconds timeout, std::optional<uint64_t> after);
    // One event per document from now on; first those after `lastEventId`.
    void Subscribe(const std::shared_ptr<HttpConnection>& connection,
                   std::optional<uint64_t> lastEventId);
    // `document` carries its "sequence".
    void Publish(const nlohmann::json& document);
    // A document that is no event (a scan request's answer), kept all the same.
    void Keep(const nlohmann::json& document);
    // A document the desk is done with is no longer replayed nor given again.
    void Withdraw(uint64_t sequence);

    // A kept document as the events give it; nothing when it was never
    // given, is too old or was withdrawn (NotKept says which).
    std::optional<Response> Document(uint64_t sequence) const;
    bool Keeps(uint64_t sequence) const { return Find(sequence) != nullptr; }
    std::string NotKept(uint64_t sequence) const;
    // A kept document that names an image on `side`.
    bool HasImage(uint64_t sequence, char side) const;

private:
    struct Kept {
        uint64_t sequence;
        std::string body;
        std::string imageSides;  // "AFS"
        bool event;
    };
    struct Waiter {
        std::shared_ptr<HttpConnection> connection;
        asio::steady_timer timer;
    };
    const Kept& Add(const nlohmann::json& document, bool event);
    const Kept* Find(uint64_t sequence) const;
    const Kept* FirstEventAfter(uint64_t sequence) const;
    static Response DocumentResponse(const Kept& document);
    static std::shared_ptr<const std::string> EventFrame(const Kept& document);
    void Forget(HttpConnection* connection);

    asio::io_context& io_;
    std::deque<Kept> kept_;
    uint64_t latest_ = 0;  // the last sequence given
    std::list<Waiter> waiters_;
    std::vector<std::shared_ptr<HttpConnection>> subscribers_;
};
