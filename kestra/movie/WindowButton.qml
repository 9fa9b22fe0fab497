import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// Minimise and quit in the title bar.
AbstractButton {
    id: control
    property string glyph: ""
    property bool closing: false
    width: 36
    height: 30
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Accessible.onPressAction: clicked()
    contentItem: Text {
        text: control.glyph
        color: control.closing && control.hovered ? "#ffffff" : Theme.text
        font.pixelSize: 15
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 6
        color: control.hovered || control.down
               ? (control.closing ? "#e11d48" : Theme.surfaceHover) : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.focus
    }
}
