import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// What the program is and which version runs (_root.mainData.version).
Sheet {
    id: sheet
    title: "About"
    cardWidth: 420
    cardHeight: 270

    Column {
        width: parent.width
        spacing: 8
        Text {
            text: "Tonvale Converter"
            color: Theme.accent
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        Text {
            objectName: "versionText"
            text: {
                var version = vars["_root.mainData.version"]
                return "Version " + (version === undefined ? "" : String(version))
            }
            color: Theme.text
            font.pixelSize: Theme.fontNormal
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: "Turns WAV, FLAC, AIFF, CAF, W64, RF64, Ogg and Opus files into MP3 and "
                  + "MP3, MP2, MP1 and MPG files into WAV, one file or a whole batch. "
                  + "Encoding by LAME, decoding by mpg123, the other formats by libsndfile."
            color: Theme.textMuted
            font.pixelSize: Theme.fontNormal
        }
    }
    ActionButton {
        objectName: "aboutCloseButton"
        text: "Close"
        primary: true
        width: 96
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        onClicked: sheet.closeRequested()
    }
}
