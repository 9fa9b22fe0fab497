import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// The files of the next batch, as the program last sent them. Selecting a row
// keeps _root.currItem (counted from 0) current for "removefile".
Rectangle {
    id: panel
    property alias model: list.model
    property alias currentIndex: list.currentIndex
    property alias count: list.count
    property bool busy: false
    // Files hover over the window: a drop adds them to this list.
    property bool dropHover: false
    signal addRequested()
    // A row's "Show in folder", with the row's index.
    signal showRequested(int index)

    color: Theme.surface
    radius: Theme.radius
    border.color: Theme.border

    function takeFocus() { list.forceActiveFocus() }

    function select(index) {
        list.currentIndex = index
        vars["_root.currItem"] = String(Math.max(index, 0))
    }

    ListView {
        id: list
        objectName: "fileList"
        Accessible.role: Accessible.List
        Accessible.name: "Files"
        Accessible.description: count === 0 ? "Empty. Add files with Ctrl+O or drop them here." : ""
        anchors.fill: parent
        anchors.margins: 6
        clip: true
        spacing: 2
        focus: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex >= 0) vars["_root.currItem"] = String(currentIndex)
        Keys.onDeletePressed: if (!panel.busy && count > 0) player.fscommand("removefile", "")
        // Always drawn once the rows pass the view, not only while scrolling.
        ScrollBar.vertical: ScrollBar {
            objectName: "fileScrollBar"
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: Rectangle {
            id: row
            required property int index
            required property string path
            required property string name
            required property string folder
            required property string kind
            required property string target
            // The file's outcome of the last batch ("" before any) and the
            // program's sentence about it.
            required property string status
            required property string detail
            // The file's whole percent while it is being converted, "" otherwise.
            required property string percent
            // Its output on disk, "" where there is none.
            required property string output
            readonly property color statusColor: status === "converted" ? Theme.success
                                               : status === "failed" || status === "missing" ? Theme.danger
                                               : status === "kept" ? Theme.warning
                                               : Theme.textMuted
            readonly property bool showsDetail: detail !== "" && ListView.isCurrentItem
            // What the row's status column shows, in words for a screen
            // reader.
            readonly property string statusWords: status !== "" ? status
                                                : target !== "" ? "to " + target : ""
            // A screen reader reads the row as "name, type, status", with the
            // program's sentence about it as the description.
            Accessible.role: Accessible.ListItem
            Accessible.name: [name, kind === "" ? "unknown type" : kind, statusWords]
                             .filter(function(part) { return part !== "" }).join(", ")
            Accessible.description: detail
            Accessible.selected: ListView.isCurrentItem
            Accessible.selectable: true
            width: ListView.view.width - 14
            // A selected row's sentence is shown whole, over as many lines
            // as it needs.
            height: Math.max(42, rowText.implicitHeight + 12)
            radius: 6
            objectName: "fileRow" + index
            color: ListView.isCurrentItem ? Theme.surfaceHover
                 : rowMouse.containsMouse ? Theme.surfaceRaised : "transparent"
            border.width: ListView.isCurrentItem && list.activeFocus ? 1 : 0
            border.color: Theme.focus

            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: { panel.select(row.index); list.forceActiveFocus() }
                ToolTip.visible: containsMouse && row.detail !== ""
                ToolTip.delay: 400
                ToolTip.text: row.detail
            }
            Rectangle {
                id: badge
                Accessible.ignored: true
                x: 8
                width: 44; height: 24; radius: 5
                anchors.verticalCenter: parent.verticalCenter
                color: row.target === "MP3" ? "#1d4ed8" : "#7c3aed"
                Text {
                    anchors.centerIn: parent
                    text: row.kind === "" ? "?" : row.kind
                    color: "#ffffff"
                    font.pixelSize: 11
                    font.bold: true
                }
            }
            Column {
                id: rowText
                Accessible.ignored: true
                anchors.left: badge.right
                anchors.leftMargin: 10
                anchors.right: showButton.visible ? showButton.left : statusLabel.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: row.name
                    color: Theme.text
                    font.pixelSize: Theme.fontNormal
                    elide: Text.ElideMiddle
                }
                Text {
                    objectName: "fileRowDetail" + row.index
                    width: parent.width
                    text: row.showsDetail ? row.detail.replace(/\n\s*/g, " ") : row.folder
                    color: row.showsDetail ? row.statusColor : Theme.textMuted
                    font.pixelSize: Theme.fontSmall - 1
                    wrapMode: row.showsDetail ? Text.Wrap : Text.NoWrap
                    elide: row.showsDetail ? Text.ElideNone : Text.ElideLeft
                }
            }
            // A running file's progress, along the foot of its row.
            Rectangle {
                objectName: "fileRowProgress" + row.index
                visible: row.percent !== ""
                x: 8
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: (parent.width - 16) * Math.min(Math.max(Number(row.percent) || 0, 0), 100) / 100
                height: 3
                radius: 1.5
                color: Theme.accent
            }
            ActionButton {
                id: showButton
                objectName: "showInFolderButton" + row.index
                text: "Show in folder"
                implicitHeight: 26
                leftPadding: 10
                rightPadding: 10
                font.pixelSize: Theme.fontSmall
                // The list keeps the keys; Ctrl+Shift+O does the same.
                focusPolicy: Qt.NoFocus
                visible: row.output !== "" && (row.ListView.isCurrentItem || rowMouse.containsMouse
                                               || hovered)
                anchors.right: statusLabel.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                Accessible.description: "Show " + row.output + " in the file manager (Ctrl+Shift+O)"
                onClicked: { panel.select(row.index); panel.showRequested(row.index) }
            }
            Text {
                id: statusLabel
                objectName: "fileRowStatus" + row.index
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: row.percent !== "" && row.status === "" ? row.percent + " %"
                      : row.status === "converted" ? "\u2713 converted"
                      : row.status === "failed" ? "\u2717 failed"
                      : row.status !== "" ? row.status
                      : row.target !== "" ? "\u2192 " + row.target : ""
                color: row.status !== "" ? row.statusColor : Theme.accent
                font.pixelSize: Theme.fontSmall
                font.bold: true
                Accessible.ignored: true
            }
        }
    }

    // The empty list invites files in.
    Rectangle {
        objectName: "emptyHint"
        visible: list.count === 0
        anchors.fill: parent
        anchors.margins: 14
        radius: Theme.radius
        color: "transparent"
        border.color: Theme.border
        border.width: 2
        Column {
            anchors.centerIn: parent
            spacing: 8
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52; height: 52; radius: 26
                color: "transparent"
                border.color: Theme.accent
                border.width: 2
                Text {
                    anchors.centerIn: parent
                    text: "\u2193"
                    color: Theme.accent
                    font.pixelSize: 28
                    font.bold: true
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Drop audio files or folders here"
                color: Theme.text
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "or choose them with Add files (Ctrl+O)"
                color: Theme.textMuted
                font.pixelSize: Theme.fontNormal
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "WAV, FLAC, AIFF, CAF, W64, RF64, Ogg and Opus become MP3 \u00B7 MP3, MP2, MP1 and MPG become WAV"
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
            }
        }
    }

    // Where a drop lands, while files hover over the window.
    Rectangle {
        objectName: "dropHint"
        visible: panel.dropHover
        anchors.fill: parent
        radius: Theme.radius
        color: "#cc0f172a"
        border.color: Theme.accent
        border.width: 3
        Text {
            anchors.centerIn: parent
            text: "\u2193  Drop to add to the list"
            color: Theme.accent
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
    }
}
