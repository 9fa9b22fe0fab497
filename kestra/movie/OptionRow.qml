import QtQuick
import "theme.js" as Theme

// A labelled row of an option panel: the label on the left, the control on
// the right.
Item {
    id: row
    property string label: ""
    property string hint: ""
    default property alias content: holder.data
    width: parent ? parent.width : 0
    height: Math.max(36, holder.childrenRect.height, labels.height)

    Column {
        id: labels
        width: 170
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: row.label
            color: Theme.text
            font.pixelSize: Theme.fontNormal
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            visible: row.hint !== ""
            text: row.hint
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall - 1
            wrapMode: Text.WordWrap
        }
    }
    Item {
        id: holder
        anchors.left: labels.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: childrenRect.height
    }
}
