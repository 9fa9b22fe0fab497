import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// One choice of a group of options, in the movie's colours.
RadioButton {
    id: control
    font.pixelSize: Theme.fontNormal
    focusPolicy: Qt.StrongFocus
    indicator: Rectangle {
        x: control.leftPadding
        y: (control.height - height) / 2
        width: 20; height: 20; radius: 10
        color: Theme.background
        border.width: control.visualFocus ? 2 : 1.5
        border.color: control.visualFocus ? Theme.focus
                    : control.checked ? Theme.accent : Theme.textMuted
        Rectangle {
            anchors.centerIn: parent
            width: 10; height: 10; radius: 5
            color: Theme.accent
            visible: control.checked
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + 10
        text: control.text
        font: control.font
        color: Theme.text
        verticalAlignment: Text.AlignVCenter
    }
}
