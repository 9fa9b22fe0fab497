import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// The batch in progress, or its end. The program draws its two progress bars
// over this card, at window rows 147 and 208 from x 200 to 483: the labels sit
// to the left of them and the percentages to the right.
Rectangle {
    id: card
    property bool done: false
    property real filePercent: 0
    property real overallPercent: 0
    property int fileCount: 0
    // While files run side by side: the number of the first running file,
    // the one the file percentage follows; 0 one file at a time.
    property int firstRunning: 0
    property string currentName: ""
    // "5 converted, 2 failed, 1 kept", as the program counts the batch. The
    // card tells only this: a batch that has no summary converted nothing.
    property string summary: ""
    readonly property bool allConverted: /^[0-9]+ converted$/.test(summary)
    // Whether the batch left files to show in the file manager.
    property bool canShowFiles: false
    signal acknowledged()
    signal showFilesRequested()

    // The report holds the keys while it shows: Tab stays on its button.
    function takeFocus() { okButton.forceActiveFocus() }

    color: Theme.surface
    radius: Theme.radius
    border.color: !done ? Theme.border : allConverted ? Theme.success : Theme.warning

    // The card's rows are laid out in window coordinates, since that is where
    // the program's bars are: the card's parent is the stage, whose corner is
    // the window's.
    readonly property real originY: y

    // One file at a time the batch's percentage tells which file runs; side
    // by side it is a share of the audio, and the first running file is the
    // one whose percentage the card shows.
    readonly property int currentNumber:
        fileCount <= 0 ? 0
        : firstRunning > 0 ? Math.min(fileCount, firstRunning)
        : Math.min(fileCount, Math.floor(overallPercent * fileCount / 100 + 1e-9) + 1)

    function percentText(value) {
        return Math.round(Math.max(0, Math.min(100, value))) + " %"
    }

    // The program's bars, as a screen reader finds them: progress bars with
    // their values at the very places of the bars the program draws over
    // them. They draw nothing themselves.
    component ReadableBar: ProgressBar {
        x: 200 - card.x
        width: 283
        height: 11
        from: 0
        to: 100
        background: Item {}
        contentItem: Item {}
    }

    Item {
        anchors.fill: parent
        visible: !card.done
        Accessible.role: Accessible.Grouping
        Accessible.name: "Batch progress"

        ReadableBar {
            objectName: "fileProgressBar"
            y: 147 - card.originY
            value: card.filePercent
            Accessible.name: "Current file"
            Accessible.description: card.currentName
        }
        ReadableBar {
            objectName: "batchProgressBar"
            y: 208 - card.originY
            value: card.overallPercent
            Accessible.name: "All files"
            Accessible.description: card.fileCount > 0
                                    ? "File " + card.currentNumber + " of " + card.fileCount : ""
        }

        Text {
            objectName: "batchHeading"
            x: 16
            y: 10
            text: card.fileCount > 0 ? "Converting file " + card.currentNumber + " of " + card.fileCount
                                     : "Converting\u2026"
            color: Theme.text
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        Text {
            x: 16
            y: 152.5 - card.originY - height / 2
            text: "Current file"
            color: Theme.textMuted
            font.pixelSize: Theme.fontNormal
        }
        Text {
            objectName: "filePercentText"
            x: 492 - card.x
            width: 72
            y: 152.5 - card.originY - height / 2
            horizontalAlignment: Text.AlignRight
            text: card.percentText(card.filePercent)
            color: Theme.text
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Text {
            x: 200 - card.x
            width: 283
            y: 165 - card.originY
            text: card.currentName
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            elide: Text.ElideMiddle
        }
        Text {
            x: 16
            y: 213.5 - card.originY - height / 2
            text: "All files"
            color: Theme.textMuted
            font.pixelSize: Theme.fontNormal
        }
        Text {
            objectName: "overallPercentText"
            x: 492 - card.x
            width: 72
            y: 213.5 - card.originY - height / 2
            horizontalAlignment: Text.AlignRight
            text: card.percentText(card.overallPercent)
            color: Theme.text
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    Item {
        anchors.fill: parent
        visible: card.done
        Rectangle {
            id: tick
            x: 20
            width: 44; height: 44; radius: 22
            anchors.verticalCenter: parent.verticalCenter
            color: card.allConverted ? Theme.success : Theme.warning
            Text {
                anchors.centerIn: parent
                text: card.allConverted ? "\u2713" : "!"
                color: "#052e16"
                font.pixelSize: 26
                font.bold: true
            }
        }
        Column {
            anchors.left: tick.right
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "doneHeading"
                text: card.allConverted ? "All done"
                      : card.summary === "" ? "Done" : "Done, not every file converted"
                color: Theme.text
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            Text {
                objectName: "doneSummary"
                width: card.width - 200 - (showFilesButton.visible ? showFilesButton.width + 8 : 0)
                elide: Text.ElideRight
                text: card.summary !== "" ? card.summary + "." : "No file was converted."
                color: Theme.textMuted
                font.pixelSize: Theme.fontNormal
            }
        }
        ActionButton {
            id: showFilesButton
            objectName: "showFilesButton"
            text: "Show files"
            visible: card.canShowFiles
            anchors.right: okButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            onClicked: card.showFilesRequested()
            KeyNavigation.tab: okButton
            KeyNavigation.backtab: okButton
        }
        ActionButton {
            id: okButton
            objectName: "doneOkButton"
            text: "OK"
            primary: true
            width: 96
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            onClicked: card.acknowledged()
            // Tab goes between the card's buttons and nowhere else.
            Keys.onTabPressed: function(event) {
                if (showFilesButton.visible) showFilesButton.forceActiveFocus()
                event.accepted = true
            }
            Keys.onBacktabPressed: function(event) {
                if (showFilesButton.visible) showFilesButton.forceActiveFocus()
                event.accepted = true
            }
        }
    }
}
