/*
 * Fills the progression side's hooks with small forwarding functions, so that code needs no direct
 * dependency on the advert and notification services.
 */
#include "game/service_links.h"

#include "progression/daily_reward_manager.h"
#include "progression/rewarded_ads.h"
#include "services/adz/adz.h"
#include "services/notifications/game_notification.h"

namespace gameplay {

void LinkServices(const engine::Object* owner) {
    using vantro::adz::Adz;
    RewardedAds::ready = [] { return Adz::ready(); };
    RewardedAds::isRewaredAdAvailable = [] { return Adz::IsRewaredAdAvailable(); };
    RewardedAds::showRewaredAd = [](RewardedAds::Completion onRewarded) {
        // Without an advert service the request is dropped and onRewarded is never called, so no
        // reward is given.
        if (Adz* adz = Adz::Instance()) adz->ShowRewaredAd(std::move(onRewarded));
    };
    DailyRewardManager::onCancelNotification.Subscribe(
        [](const std::string& id) {
            // The service is looked up at each event, so it may appear or vanish after linking.
            if (auto* notes = utils::GameNotification::instance())
                notes->CancelScheduledNotification(id);
        },
        owner);
    DailyRewardManager::onScheduleNotification.Subscribe(
        [](const std::string& id, const std::string& message, const engine::DateTime& at) {
            if (auto* notes = utils::GameNotification::instance())
                notes->AddScheduledNotification(id, message, at);
        },
        owner);
}

void UnlinkServices(const engine::Object* owner) {
    // Unbind takes no owner, so the caller must be the controller that linked last; GameManager
    // checks this first.
    RewardedAds::Unbind();
    DailyRewardManager::onCancelNotification.UnsubscribeOwner(owner);
    DailyRewardManager::onScheduleNotification.UnsubscribeOwner(owner);
}

}  // namespace gameplay
