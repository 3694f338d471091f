#pragma once
// The system's display and trust functions, bound by name at first use from
// the platform's libraries: CoreGraphics and ApplicationServices on macOS,
// our own library with the same C functions beside the executable elsewhere.
// Each library is opened once and each function looked up once; a missing
// library or function is logged and reads as "not available".

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrix::display_tool {

struct CGRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class DisplayServices {
public:
    // Where the functions come from: the display library and the trust library.
    DisplayServices(QString displayLibrary, QString trustLibrary);
    // The platform's libraries (see above).
    static DisplayServices& instance();
    static QString defaultDisplayLibrary();
    static QString defaultTrustLibrary();

    // nullopt when the function is not available; activeDisplayList gives
    // the system's error code as well.
    std::optional<uint32_t> mainDisplayId();
    std::optional<CGRect> displayBounds(uint32_t display);
    std::optional<uint32_t> pixelsWide(uint32_t display);
    std::optional<uint32_t> pixelsHigh(uint32_t display);
    std::optional<uint32_t> vendorNumber(uint32_t display);
    std::optional<uint32_t> modelNumber(uint32_t display);
    std::optional<uint32_t> serialNumber(uint32_t display);
    struct DisplayList {
        int32_t error = 0;
        std::vector<uint32_t> ids;
    };
    std::optional<DisplayList> activeDisplayList(uint32_t capacity);
    std::optional<bool> isProcessTrusted();

private:
    struct Library;
    void* function(bool trust, const char* name);

    QString m_displayPath;
    QString m_trustPath;
    std::shared_ptr<Library> m_display;
    std::shared_ptr<Library> m_trust;
};

}  // namespace tavrix::display_tool
