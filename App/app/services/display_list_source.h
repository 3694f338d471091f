#pragma once
// Where the system display controller reads the connected displays from: the
// home controller, which holds the plugin's display list. Implementers are
// QObjects, so a reader can tell when the source has gone.

#include "App/model/display_info.h"

#include <QCoro/QCoroTask>

#include <vector>

namespace tavrix {

class DisplayListSource {
public:
    virtual ~DisplayListSource() = default;
    // The plugin's display list; a map that is not a display throws ConversionError.
    virtual QCoro::Task<std::vector<DisplayInfo>> getDisplayInfo() = 0;
};

}  // namespace tavrix
