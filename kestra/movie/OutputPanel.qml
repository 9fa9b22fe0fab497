import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// Where the converted files go: beside each source, or into one folder the
// user browses for. Keeps _root.mainToSameFolder current ("True"/"False").
Column {
    id: panel
    spacing: 14
    readonly property bool sameFolder: String(vars["_root.mainToSameFolder"]).toLowerCase() !== "false"
    readonly property string folder: {
        var browsed = vars["_root.browseText"]
        var stored = vars["_root.mainOutPath"]
        return stored !== undefined && stored !== "" ? String(stored)
             : browsed !== undefined ? String(browsed) : ""
    }

    function choose(same) {
        vars["_root.mainToSameFolder"] = same ? "True" : "False"
        player.fscommand("mainoption", "")
    }

    Text {
        text: "Save converted files"
        color: Theme.text
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    RadioChoice {
        objectName: "sameFolderRadio"
        text: "Beside each source file"
        checked: panel.sameFolder
        font.pixelSize: Theme.fontNormal
        onClicked: panel.choose(true)
    }
    RadioChoice {
        objectName: "otherFolderRadio"
        text: "In this folder:"
        checked: !panel.sameFolder
        font.pixelSize: Theme.fontNormal
        onClicked: panel.choose(false)
    }
    Row {
        x: 32
        spacing: 10
        Rectangle {
            width: panel.width - 32 - browseButton.width - 10
            height: 34
            radius: 6
            color: Theme.background
            border.color: Theme.border
            opacity: panel.sameFolder ? 0.5 : 1
            Text {
                objectName: "outputFolderText"
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                verticalAlignment: Text.AlignVCenter
                text: panel.folder === "" ? "No folder chosen yet" : panel.folder
                color: panel.folder === "" ? Theme.textMuted : Theme.text
                font.pixelSize: Theme.fontNormal
                elide: Text.ElideLeft
            }
        }
        ActionButton {
            id: browseButton
            objectName: "browseButton"
            text: "Browse\u2026"
            enabled: !panel.sameFolder
            onClicked: player.fscommand("browse", "")
        }
    }
    Text {
        width: panel.width
        wrapMode: Text.WordWrap
        text: "A file keeps its name and gets the new extension: song.wav becomes song.mp3, "
              + "talk.mp2 becomes talk.wav. The source file is never changed."
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
    }
}
