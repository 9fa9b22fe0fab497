import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// A card over the dimmed window, for the options and the about text. Escape
// or the close button closes it.
Item {
    id: sheet
    property string title: ""
    property real cardWidth: 540
    property real cardHeight: 400
    default property alias content: body.data
    signal closeRequested()
    visible: false
    // A screen reader announces the sheet as a dialog by its title.
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Keys.onEscapePressed: closeRequested()

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: function(wheel) { wheel.accepted = true }
    }
    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: 0.55
    }
    Control {
        id: card
        width: sheet.cardWidth
        height: sheet.cardHeight
        anchors.centerIn: parent
        palette.window: Theme.surface
        palette.windowText: Theme.text
        palette.text: Theme.text
        palette.base: Theme.surfaceRaised
        palette.button: Theme.surfaceRaised
        palette.buttonText: Theme.text
        palette.light: Theme.text
        palette.midlight: Theme.border
        palette.mid: Theme.textMuted
        palette.dark: Theme.accent
        palette.highlight: Theme.accent
        palette.highlightedText: Theme.accentText
        background: Rectangle {
            color: Theme.surface
            radius: 12
            border.color: Theme.border
        }
        contentItem: Item {
            Text {
                id: heading
                x: 22
                y: 16
                text: sheet.title
                // The dialog's name says it already.
                Accessible.ignored: true
                color: Theme.text
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            WindowButton {
                objectName: "sheetCloseButton"
                glyph: "\u2715"
                Accessible.name: "Close"
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: 12
                onClicked: sheet.closeRequested()
            }
            Item {
                id: body
                anchors.fill: parent
                anchors.topMargin: 56
                anchors.leftMargin: 22
                anchors.rightMargin: 22
                anchors.bottomMargin: 16
            }
        }
    }
}
