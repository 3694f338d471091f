#include "App/app_theme.h"

namespace tavrix {

QColor AppTheme::accentAlpha(int alpha)
{
    QColor color = QColor::fromRgba(kAccent);
    color.setAlpha(alpha);
    return color;
}

}  // namespace tavrix
