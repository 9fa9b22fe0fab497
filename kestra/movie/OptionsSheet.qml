import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// The four option panels behind tabs. Closing raises "close_options".
Sheet {
    id: sheet
    title: "Options"
    cardWidth: 560
    cardHeight: 430
    property alias currentTab: tabs.currentIndex

    TabBar {
        id: tabs
        objectName: "optionTabs"
        width: parent.width
        background: Rectangle { color: "transparent" }
        Repeater {
            model: ["Output folder", "MP3 encoding", "WAV decoding", "Loudness"]
            TabButton {
                required property string modelData
                required property int index
                objectName: "tab" + index
                text: modelData
                font.pixelSize: Theme.fontNormal
                contentItem: Text {
                    text: parent.text
                    font: parent.font
                    color: parent.checked ? Theme.accent : Theme.textMuted
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: "transparent"
                    border.width: parent.visualFocus ? 2 : 0
                    border.color: Theme.focus
                    radius: 4
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 2
                        color: parent.parent.checked ? Theme.accent : Theme.border
                    }
                }
            }
        }
    }
    StackLayoutLite {
        anchors.top: tabs.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: tabs.currentIndex
        OutputPanel { objectName: "outputPanel"; width: parent.width }
        Mp3Panel { objectName: "mp3Panel"; width: parent.width }
        WavPanel { objectName: "wavPanel"; width: parent.width }
        LoudnessPanel { objectName: "loudnessPanel"; width: parent.width }
    }
}
