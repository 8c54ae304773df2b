/*
 * Subscribes to the ad network's impressions on the first frame and forwards each non-null one as
 * an app-analytics event, with the platform and currency fixed.
 */
#include "game/services/ImpressionEvents.h"

#include <string>
#include <vector>

#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/ui/Format.h"
#include "game/services/AdService.h"
#include "game/services/AppAnalytics.h"
#include "game/services/EventNames.h"

namespace game {

void ImpressionEvents::OnFirstFrame() {
  eng::Deref(world().GetSystem<AdService>(), "AdService")
      .network.impressionTracked.Add(
          *this, "ImpressionSuccessEvent",
          [this](const ImpressionRecord* impression) { ImpressionSuccessEvent(impression); });
}

void ImpressionEvents::ImpressionSuccessEvent(const ImpressionRecord* impression) {
  if (!impression) return;
  // An impression without revenue is still reported, with empty text as its value. The string is
  // named because the parameters only view their text and it has to last until LogEvent returns.
  const std::string value = impression->revenue ? eng::FormatPlain(*impression->revenue) : "";
  eng::Deref(world().GetSystem<AppAnalytics>(), "AppAnalytics")
      .LogEvent(event::kAdImpression, {
                                          {"ad_platform", "mediation"},
                                          {"ad_source", impression->adNetwork},
                                          {"ad_unit_name", impression->instanceName},
                                          {"ad_format", impression->adUnit},
                                          {"currency", "USD"},
                                          {"value", value},
                                      });
}

}  // namespace game
