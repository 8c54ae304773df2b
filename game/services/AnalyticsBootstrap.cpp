#include "game/services/AnalyticsBootstrap.h"

#include <string>

#include "engine/core/Checked.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/AdService.h"
#include "game/services/AppAnalytics.h"
#include "game/services/EventNames.h"

namespace game {

void AnalyticsBootstrap::OnCreate() {
  if (Instance) {
    object().SetActive(false);
    world().Destroy(object());
    // A duplicate neither checks again nor subscribes, so it never reports an impression.
    return;
  }
  Instance = this;
  world().KeepOnLoad(object());

  // The completion may come on a worker thread: it touches only the service and the log.
  AppAnalytics* app = &eng::Deref(world().GetSystem<AppAnalytics>(), "AppAnalytics");
  app->CheckDependencies([app](DependencyStatus status) {
    app->SetAnalyticsCollectionEnabled(true);
    if (status == DependencyStatus::available) {
      app->DefaultInstance();
    } else {
      eng::Log::Write(std::string("error: could not resolve all app analytics dependencies: ") +
                      DependencyStatusName(status));
    }
  });

  eng::Deref(world().GetSystem<AdService>(), "AdService")
      .network.impressionTracked.Add(
          *this, "OnImpressionTrackedEvent",
          [this](const ImpressionRecord* impression) { OnImpressionTrackedEvent(impression); });
}

void AnalyticsBootstrap::OnImpressionTrackedEvent(const ImpressionRecord* impression) {
  // Without a revenue there is no value to report, so the impression is left out.
  if (!impression || !impression->revenue) return;
  const AppAnalyticsParameter params[]{
      {"ad_platform", "mediation"},
      {"ad_source", impression->adNetwork},
      {"ad_unit_name", impression->instanceName},
      {"ad_format", impression->adUnit},
      {"value", *impression->revenue},
      {"currency", "USD"},
  };
  AppAnalytics& app = eng::Deref(world().GetSystem<AppAnalytics>(), "AppAnalytics");
  app.LogEvent(event::kAdImpression, params);
  app.LogEvent(event::kCustomAdImpression, params);
}

}  // namespace game
