#include "App/shell/dropdown_menus.h"

#include <QJSEngine>

namespace tavrix {

DropdownMenus& DropdownMenus::instance()
{
    static DropdownMenus* menus = new DropdownMenus(nullptr);  // lives as long as the process
    return *menus;
}

DropdownMenus* DropdownMenus::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void DropdownMenus::setOpen(QObject* menu, bool open)
{
    const bool listed = m_open.contains(menu);
    if (open == listed || !menu)
        return;
    if (open)
        m_open.append(menu);
    else
        m_open.removeAll(menu);
    emit openCountChanged();
}

void DropdownMenus::setOverlay(QObject* overlay)
{
    if (m_overlay == overlay)
        return;
    m_overlay = overlay;
    emit overlayChanged();
}

void DropdownMenus::closeAll()
{
    if (!m_open.isEmpty())
        emit closeAllRequested();
}

}  // namespace tavrix
