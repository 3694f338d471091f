import QtQuick
import QtTest
import Tavrix

// Route changes are animated (the pages slide), pushes and pops alike.
Item {
    id: root
    width: 600
    height: 400

    Component {
        id: pageComponent
        Rectangle { color: "white" }
    }

    RouteStack {
        id: stack
        anchors.fill: parent
        initialItem: pageComponent
    }

    TestCase {
        name: "RouteStack"
        when: windowShown

        function test_pushAndPopAreAnimated() {
            stack.push(pageComponent)
            verify(stack.busy, "a push runs a transition")
            compare(stack.depth, 2)
            // A pop during the push finishes the push first.
            stack.pop()
            verify(stack.busy, "a pop runs a transition")
            compare(stack.depth, 1)
        }
    }
}
