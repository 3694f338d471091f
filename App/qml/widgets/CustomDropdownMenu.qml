import QtQuick
import Tavrix

// A labelled dropdown. Items are {value, text}; `valueChosen` reports the
// user's choice. The menu is drawn into the window's overlay layer, above or
// below the button by DropdownPlacement's rules.
Row {
    id: dropdown
    property string label
    property var value
    property var items: []
    property bool isLoading: false
    property string errorText: ""
    signal valueChosen(var value)

    property bool isOpen: false
    // Where the open menu sits, fixed when it opens (overlay coordinates).
    property real menuX: 0
    property real menuY: 0
    property real menuWidth: 120
    property real menuMaxHeight: 200
    property bool menuAbove: false
    property real menuSlide: 0
    // The menu's rows are built when it first opens: a closed menu is never
    // seen, and its rows and their icons would only lengthen the start.
    property bool menuBuilt: false
    readonly property int selectedIndex: DropdownPlacement.indexOfValue(items, value)

    function openMenu() {
        if (items.length === 0)
            return
        const overlay = DropdownMenus.overlay
        if (!overlay) {
            console.warn("CustomDropdownMenu: No Overlay found, cannot open menu")
            return
        }
        const p = button.mapToItem(overlay, 0, 0)
        menuAbove = DropdownPlacement.menuOpensAbove(overlay.height, p.y, button.height, items.length)
        menuMaxHeight = DropdownPlacement.fittedMenuHeight(overlay.height, p.y, button.height, items.length, menuAbove)
        menuWidth = DropdownPlacement.menuWidth(button.width, items.map(item => metrics.advanceWidth(item.text)))
        menuX = Math.max(0, Math.min(p.x, overlay.width - menuWidth))
        menuY = p.y + DropdownPlacement.fittedMenuOffset(menuAbove, menuMaxHeight)
        menuSlide = Math.min(items.length * DropdownPlacement.itemHeight, menuMaxHeight) / 10
        menuBuilt = true
        isOpen = true
        // A list taller than the menu scrolls to show the current item.
        if (selectedIndex >= 0)
            menuList.positionViewAtIndex(selectedIndex, ListView.Contain)
        else
            menuList.positionViewAtBeginning()
    }
    function closeMenu() { isOpen = false }

    onIsOpenChanged: DropdownMenus.setOpen(dropdown, isOpen)
    Component.onDestruction: DropdownMenus.setOpen(dropdown, false)
    Connections {
        target: DropdownMenus
        function onCloseAllRequested() { dropdown.closeMenu() }
    }

    FontMetrics {
        id: metrics
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
    }

    Text {
        visible: dropdown.label !== ""
        width: 120
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: dropdown.label + ":"
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        color: AppTheme.textPrimary
    }

    LoadingSpinner {
        width: 16
        height: 16
        running: dropdown.isLoading
    }

    Text {
        visible: !dropdown.isLoading && dropdown.errorText !== ""
        width: 120
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: dropdown.errorText
        color: AppTheme.error
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        elide: Text.ElideRight
    }

    Rectangle {
        id: button
        objectName: "dropdownButton"
        visible: !dropdown.isLoading && dropdown.errorText === ""
        height: 40
        width: DropdownPlacement.buttonWidth(metrics.advanceWidth(shown.text))
        radius: 8
        color: "white"
        border.width: 1
        border.color: dropdown.isOpen ? AppTheme.accentAlpha(125) : Qt.rgba(0.5, 0.5, 0.5, 50 / 255)

        Text {
            id: shown
            objectName: "dropdownText"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: arrow.left
            anchors.verticalCenter: parent.verticalCenter
            text: DropdownPlacement.shownText(dropdown.items, dropdown.value)
            font: metrics.font
            color: AppTheme.textPrimary
            elide: Text.ElideRight
        }
        SvgGenImage {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            path: "assets/images/svg/ic_arrow_down.svg"
            color: AppTheme.iconIdle
            rotation: dropdown.isOpen ? 180 : 0
            Behavior on rotation { NumberAnimation { duration: 200 } }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: dropdown.isOpen ? dropdown.closeMenu() : dropdown.openMenu()
        }
    }

    // The open menu, in the overlay layer.
    Item {
        id: menuLayer
        parent: DropdownMenus.overlay
        anchors.fill: parent
        visible: dropdown.isOpen || fade.running
        opacity: dropdown.isOpen ? 1 : 0
        Behavior on opacity { NumberAnimation { id: fade; duration: 200; easing.type: Easing.InOutQuad } }

        MouseArea {
            anchors.fill: parent
            onClicked: dropdown.closeMenu()
        }

        Rectangle {
            id: panel
            objectName: "dropdownPanel"
            x: dropdown.menuX
            // Slides a tenth of its height; the distance is fixed when the
            // menu opens, so that items arriving while it is closed do not
            // animate a panel nobody sees (and draw frames for it).
            y: dropdown.menuY + (dropdown.isOpen ? 0 : -dropdown.menuSlide)
            Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            width: dropdown.menuWidth
            height: Math.min(dropdown.items.length * DropdownPlacement.itemHeight, dropdown.menuMaxHeight)
            radius: 8
            color: "white"
            border.color: "#14000000"
            clip: true

            ListView {
                id: menuList
                objectName: "dropdownList"
                anchors.fill: parent
                model: dropdown.menuBuilt ? dropdown.items : []
                boundsBehavior: Flickable.StopAtBounds
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool selected: index === dropdown.selectedIndex
                    width: ListView.view.width
                    height: DropdownPlacement.itemHeight
                    color: selected ? AppTheme.accentAlpha(25) : (hover.containsMouse ? "#F5F6FA" : "transparent")

                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.right: check.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.text
                        font: metrics.font
                        color: entry.selected ? AppTheme.accent : AppTheme.textPrimary
                        elide: Text.ElideRight
                    }
                    SvgGenImage {
                        id: check
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        visible: entry.selected
                        path: "assets/images/svg/ic_check.svg"
                        color: AppTheme.accent
                    }
                    MouseArea {
                        id: hover
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            dropdown.valueChosen(entry.modelData.value)
                            dropdown.closeMenu()
                        }
                    }
                }
            }
        }
    }
}
