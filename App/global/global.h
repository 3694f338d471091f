#pragma once
// Addresses of outside services.

#include <QString>

#include <optional>

namespace tavrix {

class Global {
public:
    // Preference holding the feedback service's origin (scheme and host).
    static constexpr const char* kApiOriginKey = "feedback_api_base";
    static constexpr const char* kDefaultApiOrigin = "https://api.tavrix.com";
    static constexpr const char* kApiPath = "/prod-api";

    // The feedback service's base URL: the origin from the preferences (or
    // the built-in one) followed by "/prod-api". A stored origin that is not
    // a plain https://host[:port] address is reported and not used.
    static QString api();
    // Preference holding the update host's origin; the feed path is fixed.
    static constexpr const char* kUpdateOriginKey = "update_feed_base";
    static constexpr const char* kDefaultUpdateOrigin = "https://update.tavrix.com";
    static constexpr const char* kUpdateFeedPath = "/montior/appcast.xml";
    // The appcast feed address of the update checks.
    static QString updateFeedUrl();

    // Replaces the whole base URL (tests point it at a local server);
    // nullopt returns to the rule above.
    static void setApi(std::optional<QString> baseUrl);
};

}  // namespace tavrix
