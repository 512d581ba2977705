/*
 * Holds the one component that connects the attribution service. Init creates it and connects, and
 * a return from pause runs the same connect step again. The static handle marks the live component
 * and keeps Init from making a second.
 */
#include "services/attribution/attribution_utils.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/platform/attribution_service.h"
#include "services/platform/mediation_service.h"
#include "services/platform/platform.h"

namespace vantro::attribution {

void AttributionUtils::Init() {
    if (instance()) return;
    engine::World& world = engine::Engine::Current().world();
    engine::GameObject& object = world.CreateObject("attribution");
    world.DontDestroyOnLoad(object);
    auto& utils = object.AddComponent<AttributionUtils>();
    instance_ = &utils;
    utils.AttributionConnect();
}

const std::string& AttributionUtils::appKey() {
    return sdk::Platform::Get().settings().attribution.appKey;
}

void AttributionUtils::AttributionConnect() {
    sdk::AttributionService& sdk = sdk::AttributionService::Get();
    sdk::AttributionService::Client* client = sdk.GetInstance(appKey());
    // Store type and opt-outs are set before Connect, so they are in place when the connection
    // starts. They are set even without a client.
    sdk.SetStoreType(sdk::StoreType::GooglePlay);
    sdk.SetOptOutParameters(kOptOutParameters);
    if (!client) {
        engine::log::Info(
            "[attribution] no valid application key (services.json "
            "\"attribution.app_key\"); not connected");
        return;
    }
    client->Connect();
    client->SubscribeImpressionRevenue(sdk::MediationService::Get());
    client->UpdateConversionValue(0);
    engine::log::Info("[attribution] connected");
}

void AttributionUtils::OnApplicationPause(bool paused) {
    // Called for pausing and for resuming; only resuming connects.
    if (!paused) AttributionConnect();
}

void AttributionUtils::OnDestroy() {
    // Only the registered component clears the handle; after that, Init can create a new one.
    if (instance() == this) instance_.Reset();
}

}  // namespace vantro::attribution
