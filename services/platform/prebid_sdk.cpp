/*
 * Simulates a bidder: requests are stored by number, started once, and answered by a routine after
 * a delay. Routines hold the number instead of a pointer and look the request up again when they
 * wake, which is how disposal cancels an answer. Settings are read at each step, so a change can
 * affect requests already in flight.
 */
#include "services/platform/prebid_sdk.h"

#include "engine/core/log.h"
#include "services/platform/platform.h"

namespace sdk {

Prebid::Prebid(Platform& platform) : platform_(platform) {}

void Prebid::Initialize(const std::string& appId) {
    // An empty id sets neither flag, so a later call with a proper id still works.
    if (initializing_ || initialized_) return;
    if (appId.empty()) {
        engine::log::Warning("[prebid sdk] no application id; not initialising");
        return;
    }
    appId_ = appId;
    initializing_ = true;
    // initializing_ stays true here, so further Initialize calls are ignored and requests fail as
    // not initialised.
    if (platform_.settings().prebid.initDelaySeconds < 0.f) return;  // never answers
    platform_.Run(InitRoutine());
}

engine::Routine Prebid::InitRoutine() {
    co_await engine::WaitForSecondsRealtime(platform_.settings().prebid.initDelaySeconds);
    initializing_ = false;
    initialized_ = true;
    if (logging_) engine::log::Info("[prebid sdk] initialised");
}

PrebidRequestId Prebid::MakeBannerRequest(const std::string& slotId, int width, int height) {
    return Make(slotId, width, height, false);
}

PrebidRequestId Prebid::MakeVideoRequest(const std::string& slotId, int width, int height) {
    return Make(slotId, width, height, true);
}

PrebidRequestId Prebid::Make(const std::string& slotId, int width, int height, bool video) {
    // Incremented before use, so the first number is 1 and 0 stays free to mean none.
    const PrebidRequestId id = ++nextId_;
    requests_.push_back(Request{id, PrebidResponse{slotId, width, height, video, 0}});
    return id;
}

// The pointer is valid only until requests_ changes, so it must not be kept across a wait or a
// callback.
Prebid::Request* Prebid::Find(PrebidRequestId id) {
    for (Request& r : requests_)
        if (r.id == id) return &r;
    return nullptr;
}

void Prebid::Start(PrebidRequestId id, std::function<void(const PrebidResponse&)> onSuccess,
                   std::function<void(const PrebidError&)> onFailure) {
    Request* request = Find(id);
    if (!request || request->started) {
        engine::log::Warning("[prebid sdk] request " + std::to_string(id) +
                             " is unknown or already started");
        return;
    }
    // Stays set after the answer too, so asking again takes a new request.
    request->started = true;
    platform_.Run(Answer(id, std::move(onSuccess), std::move(onFailure)));
}

engine::Routine Prebid::Answer(PrebidRequestId id,
                               std::function<void(const PrebidResponse&)> onSuccess,
                               std::function<void(const PrebidError&)> onFailure) {
    co_await engine::WaitForSecondsRealtime(platform_.settings().prebid.responseDelaySeconds);
    Request* request = Find(id);
    if (!request) co_return;  // disposed of while in flight
    // Judged when the answer is due, not at Start: with an initialisation delay of 1 second and a
    // response delay of 2, a request started together with Initialize can still succeed. Missing
    // initialisation takes precedence over the `fail` setting.
    if (!initialized_ || platform_.settings().prebid.fail) {
        const PrebidError error{initialized_ ? 204 : -1,
                                initialized_ ? "no bid" : "SDK not initialised"};
        if (onFailure) onFailure(error);
        co_return;
    }
    // Copied because the continuation may dispose of this request or make new ones, either of
    // which can invalidate `request`.
    PrebidResponse response = request->spec;
    response.cpmUsd = platform_.settings().prebid.cpmUsd;
    if (onSuccess) onSuccess(response);
}

// Answered requests also stay in the list until this is called. Unknown numbers have no effect.
void Prebid::Dispose(PrebidRequestId id) {
    std::erase_if(requests_, [id](const Request& r) { return r.id == id; });
}

}  // namespace sdk
