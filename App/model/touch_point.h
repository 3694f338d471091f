#pragma once
// One finger contact that is down on the touch panel, in panel units 0..4096.

#include <QString>

namespace tavrix {

struct TouchPoint {
    int id = 1;  // report slot + 1 (1..10); 1 for points built from a coordinate pair
    int x = 0;   // 0 = left edge of the panel
    int y = 0;   // 0 = top edge

    bool operator==(const TouchPoint&) const = default;

    // "ID:3 (X:1200, Y:877) 按下"
    // One pass over the pattern: written for every report while the console is on.
    QString toString() const
    {
        return QStringLiteral("ID:%1 (X:%2, Y:%3) 按下")
            .arg(QString::number(id), QString::number(x), QString::number(y));
    }
};

}  // namespace tavrix
