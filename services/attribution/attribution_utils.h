// AttributionUtils: connects the install-attribution SDK once the ad mediation SDK is up
// (Init, from the ads facade) and again each time the app comes back to the foreground,
// and lets it receive the mediation SDK's revenue reports. The application key is the
// "attribution.app_key" setting of services.json; without a valid key attribution stays
// off. The key is never logged.
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vantro::attribution {

class AttributionUtils final : public engine::Component {
  public:
    // Parameters the attribution service is told not to send.
    static inline const std::vector<std::string> kOptOutParameters = {"locale", "timezone",
                                                                      "build_id"};

    static AttributionUtils* instance() { return instance_.Get(); }
    // Once per run: makes the adapter object (kept across loads) and connects. Later calls
    // do nothing.
    static void Init();
    // The application key from the settings (empty when none is set).
    static const std::string& appKey();

    // Sets the store type and opt-outs; with a client for appKey(): connects, subscribes it
    // to the revenue reports, and sets the conversion value to 0.
    void AttributionConnect();

    void OnApplicationPause(bool paused) override;  // back in the foreground: connect again
    void OnDestroy() override;

  private:
    static inline engine::Handle<AttributionUtils> instance_;
};

}  // namespace vantro::attribution
