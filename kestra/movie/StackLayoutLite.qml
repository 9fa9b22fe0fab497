import QtQuick

// Shows one of its children at a time.
Item {
    id: stack
    property int currentIndex: 0
    Component.onCompleted: show()
    onCurrentIndexChanged: show()
    function show() {
        for (var i = 0; i < children.length; ++i) children[i].visible = i === currentIndex
    }
}
