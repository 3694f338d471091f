import QtQuick
import QtQuick.Templates as T

// The route stack: pages slide in from the side they come from. Built on
// the control template alone, so the first frame does not wait for a
// Controls style to load.
T.StackView {
    id: stack

    readonly property real direction: stack.mirrored ? -1 : 1

    component Slide: XAnimator {
        duration: 400
        easing.type: Easing.OutCubic
    }

    pushEnter: Transition { Slide { from: stack.direction * stack.width; to: 0 } }
    pushExit: Transition { Slide { from: 0; to: -stack.direction * stack.width } }
    popEnter: Transition { Slide { from: -stack.direction * stack.width; to: 0 } }
    popExit: Transition { Slide { from: 0; to: stack.direction * stack.width } }
    replaceEnter: Transition { Slide { from: stack.direction * stack.width; to: 0 } }
    replaceExit: Transition { Slide { from: 0; to: -stack.direction * stack.width } }
}
