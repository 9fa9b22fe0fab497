import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// A button of the movie: plain, or `primary` in the accent colour. Reachable
// with Tab; Space or Enter presses it.
Button {
    id: control
    property bool primary: false
    property bool danger: false
    property string glyph: ""

    implicitHeight: 34
    leftPadding: 14
    rightPadding: 14
    font.pixelSize: Theme.fontNormal
    font.bold: primary
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // A screen reader's "press" is a click, as Space is.
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.glyph === "" ? 0 : 7
            Text {
                visible: control.glyph !== ""
                text: control.glyph
                font.pixelSize: control.font.pixelSize + 2
                font.bold: true
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: control.text
                font: control.font
                color: !control.enabled ? Theme.textMuted
                     : control.primary ? Theme.accentText
                     : control.danger ? Theme.danger : Theme.text
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        opacity: control.enabled ? 1 : 0.5
        color: control.primary ? (control.hovered || control.down ? Theme.accentHover : Theme.accent)
             : (control.hovered || control.down ? Theme.surfaceHover : Theme.surfaceRaised)
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.focus
                    : control.primary ? Theme.accent : Theme.border
    }
}
