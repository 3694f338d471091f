import QtQuick
import Tavrix

// The touch monitor selector at the top of the monitor pages.
CustomDropdownMenu {
    required property var picker
    items: picker.items
    value: picker.shownValue
    onValueChosen: (value) => picker.choose(value)
}
