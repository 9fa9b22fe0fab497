import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// A drop-down list in the movie's colours.
ComboBox {
    id: control
    implicitHeight: 34
    font.pixelSize: Theme.fontNormal
    focusPolicy: Qt.StrongFocus

    contentItem: Text {
        leftPadding: 10
        rightPadding: control.indicator.width + 6
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.text : Theme.textMuted
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Text {
        x: control.width - width - 10
        y: (control.height - height) / 2
        text: "\u25BE"
        color: Theme.textMuted
        font.pixelSize: 14
    }
    background: Rectangle {
        radius: 6
        color: control.enabled ? Theme.surfaceRaised : Theme.surface
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.focus : Theme.border
    }
    delegate: ItemDelegate {
        required property int index
        required property var modelData
        width: control.width
        height: 30
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            text: control.textRole === "" ? modelData : modelData[control.textRole]
            color: Theme.text
            font.pixelSize: Theme.fontNormal
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle { color: highlighted ? Theme.surfaceHover : Theme.surfaceRaised }
    }
    // Below the box when the list fits there, else moved up by the window's
    // edge (the margins); the list opens at its first entry, every entry
    // shown when the window is tall enough.
    popup: Popup {
        y: control.height + 2
        width: control.width
        margins: 6
        implicitHeight: contentItem.implicitHeight + 2
        padding: 1
        contentItem: ListView {
            id: entries
            objectName: "choiceList"
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            highlightRangeMode: ListView.NoHighlightRange
            ScrollBar.vertical: ScrollBar {
                policy: entries.contentHeight > entries.height ? ScrollBar.AlwaysOn
                                                               : ScrollBar.AlwaysOff
            }
        }
        background: Rectangle { color: Theme.surfaceRaised; border.color: Theme.border; radius: 6 }
    }
}
