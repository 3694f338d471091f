/*
 * Renders one monitor model as a single readable line of text.
 */
#include "App/model/monitor_info.h"

#include "App/utils/text_format.h"

namespace tavrix {

QString MonitorInfo::toString() const
{
    // Width, height and model share one arg() call, so a "%1" inside the model stays literal text.
    return QString("MonitorInfo{hidVendorId: %1, hidProductId: %2, edidVendorId: %3, edidProductId: %4, "
                   "width: %5, height: %6, model: %7}")
        .arg(hidVendorId)
        .arg(hidProductId)
        .arg(edidVendorId)
        .arg(edidProductId)
        .arg(text::real(width), text::real(height), model);
}

}  // namespace tavrix
