import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// The window's own title bar: pressing on it moves the window, and its two
// buttons minimise the window and quit the program.
Rectangle {
    id: bar
    height: 44
    color: Theme.surface
    // Whether Tab reaches the two buttons; not while a sheet holds the keys.
    property bool tabStops: true

    MouseArea {
        objectName: "dragArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: player.fscommand("drag", "")
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            width: 22; height: 22; radius: 6
            color: Theme.accent
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.centerIn: parent
                text: "\u266B"
                color: Theme.accentText
                font.pixelSize: 14
                font.bold: true
            }
        }
        Text {
            text: "Tonvale Converter"
            color: Theme.text
            font.pixelSize: Theme.fontLarge
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        WindowButton {
            objectName: "minimiseButton"
            glyph: "\u2013"
            Accessible.name: "Minimise"
            focusPolicy: bar.tabStops ? Qt.StrongFocus : Qt.NoFocus
            onClicked: player.fscommand("mini", "")
        }
        WindowButton {
            objectName: "quitButton"
            glyph: "\u2715"
            closing: true
            Accessible.name: "Quit"
            focusPolicy: bar.tabStops ? Qt.StrongFocus : Qt.NoFocus
            onClicked: player.fscommand("quit", "")
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }
}
