import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// Tonvale Converter's movie: the whole window the user sees. It talks to the
// program only through `vars` (the variables, by "_root." path) and
// player.fscommand(command, argument); README.md beside it is the contract.
Item {
    id: root
    width: 624
    height: 517

    // --- what the program sends -------------------------------------------
    readonly property string fileString: text("_root.mainData.fileString")
    readonly property string listUpdate: text("_root.mainData.newListUpdate")
    readonly property string clearList: text("_root.mainData.clearList")
    readonly property string complete: text("_root.conversionComplete")
    // Each listed file's outcome of the last batch, in list order like the
    // list itself, and what they add up to.
    readonly property string fileStatus: text("_root.mainData.fileStatus")
    readonly property string fileStatusText: text("_root.mainData.fileStatusText")
    readonly property string filePercents: text("_root.mainData.filePercents")
    // The number of the first row with a running file's percentage (the one
    // _root.currFPV follows while files run side by side), 0 when none runs.
    readonly property int firstRunning: {
        var percents = filePercents.split("|")
        for (var i = 0; i < percents.length; ++i)
            if (percents[i] !== "") return i + 1
        return 0
    }
    readonly property string outcomeSummary: text("_root.mainData.outcomeSummary")
    // Each row's output on disk, "" where the last batch left none.
    readonly property string fileOutput: text("_root.mainData.fileOutput")
    readonly property bool anyOutput: fileOutput.replace(/\|/g, "") !== ""
    readonly property real filePercent: number(text("_root.currFPV"))
    readonly property real overallPercent: number(text("_root.overAllProgValue"))
    readonly property bool sameFolder: text("_root.mainToSameFolder").toLowerCase() !== "false"
    readonly property string outputFolder: text("_root.mainOutPath")
    // What the last files added left out, told once: "2 files skipped: ...".
    readonly property string skippedNote: text("_root.mainData.skippedNote")

    // --- the movie's own state --------------------------------------------
    property bool converting: false
    property bool done: false
    // The note on show; it goes after a while or on a click.
    property string noteShown: ""

    function text(name) {
        var value = vars[name]
        return value === undefined || value === null ? "" : String(value)
    }
    // The program writes the batch's percentage with the user's decimal
    // separator.
    function number(value) {
        var parsed = parseFloat(String(value).replace(",", "."))
        return isNaN(parsed) ? 0 : parsed
    }

    ListModel { id: files }

    // What a file of this kind becomes: MPEG audio is decoded to WAV, the
    // other sources the program reads are encoded to MP3. A kind it does
    // not read gets no promise; its conversion says what is wrong.
    readonly property var decodedKinds: ["MP3", "MP2", "MP1", "MPG"]
    readonly property var encodedKinds: ["WAV", "FLAC", "AIFF", "AIF", "AIFC", "CAF", "W64",
                                         "RF64", "OGG", "OGA", "OPUS"]
    function targetOf(kind) {
        return decodedKinds.indexOf(kind) >= 0 ? "WAV" : encodedKinds.indexOf(kind) >= 0 ? "MP3" : ""
    }

    function showList(joined) {
        var keep = fileList.currentIndex
        files.clear()
        var paths = joined === "" ? [] : joined.split("|")
        for (var i = 0; i < paths.length; ++i) {
            var path = paths[i]
            var cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"))
            var name = path.substring(cut + 1)
            var dot = name.lastIndexOf(".")
            var kind = dot < 0 ? "" : name.substring(dot + 1).toUpperCase()
            files.append({ path: path, name: name, folder: cut > 0 ? path.substring(0, cut) : "/",
                           kind: kind, target: targetOf(kind), status: "", detail: "",
                           percent: "", output: "" })
        }
        showStatuses()
        fileList.select(files.count === 0 ? -1 : Math.min(Math.max(keep, 0), files.count - 1))
    }

    // The n-th entry of the outcome texts belongs to the n-th row.
    function showStatuses() {
        var kinds = fileStatus.split("|")
        var details = fileStatusText.split("|")
        var outputs = fileOutput.split("|")
        for (var i = 0; i < files.count; ++i) {
            files.setProperty(i, "status", i < kinds.length ? kinds[i] : "")
            files.setProperty(i, "detail", i < details.length ? details[i] : "")
            files.setProperty(i, "output", i < outputs.length ? outputs[i] : "")
        }
    }
    onFileStatusChanged: showStatuses()

    // The n-th entry belongs to the n-th row: the running files' percents.
    function showPercents() {
        var percents = filePercents.split("|")
        for (var i = 0; i < files.count; ++i)
            files.setProperty(i, "percent", i < percents.length ? percents[i] : "")
    }
    onFilePercentsChanged: showPercents()
    onFileStatusTextChanged: showStatuses()
    onFileOutputChanged: showStatuses()

    // A list arrives as the text and then its count. The movie empties the
    // count (and, on a clear, the flag) once it has acted on them, so that the
    // same list or a second clear sent later is seen again; the emptying waits
    // until the program's call has returned.
    onFileStringChanged: if (listUpdate !== "") showList(fileString)
    onListUpdateChanged: {
        if (listUpdate === "") return
        showList(fileString)
        endReport()
        Qt.callLater(function() { vars["_root.mainData.newListUpdate"] = "" })
    }
    onClearListChanged: {
        if (clearList !== "true") return
        endReport()
        files.clear()
        fileList.select(-1)
        vars["_root.mainData.newListUpdate"] = ""
        vars["_root.mainData.fileString"] = ""
        Qt.callLater(function() { vars["_root.mainData.clearList"] = "" })
    }
    // The movie empties the note once it shows it, so that the same note of a
    // later action is seen again.
    onSkippedNoteChanged: {
        if (skippedNote === "") return
        noteShown = skippedNote
        noteTimer.restart()
        Qt.callLater(function() { vars["_root.mainData.skippedNote"] = "" })
    }
    Timer { id: noteTimer; interval: 8000; onTriggered: root.noteShown = "" }
    onCompleteChanged: {
        if (complete !== "1") return
        converting = false
        done = true
        // The keys go to the card: Enter or Esc closes it, and nothing behind
        // it starts by accident.
        progressCard.takeFocus()
    }
    // The report belongs to the batch it tells of: a list sent anew (a clear,
    // files added or handed over, the OK) ends it.
    function endReport() {
        if (converting || !done) return
        done = false
        vars["_root.conversionComplete"] = ""
        fileList.takeFocus()
    }
    Component.onCompleted: {
        if (listUpdate !== "") showList(fileString)
    }

    // --- the commands -----------------------------------------------------
    function addFiles() { player.fscommand("addfile", "") }
    function removeSelected() {
        if (converting || files.count === 0) return
        vars["_root.currItem"] = String(Math.max(fileList.currentIndex, 0))
        player.fscommand("removefile", "")
    }
    // The file manager shows a row's output, or all of the batch's.
    function showInFolder(index) {
        if (index < 0 || index >= files.count || files.get(index).output === "") return
        vars["_root.currItem"] = String(index)
        player.fscommand("showinfolder", "")
    }
    function showAllInFolder() { if (anyOutput) player.fscommand("showallinfolder", "") }
    function removeAll() { if (!converting) player.fscommand("removeall", "") }
    function start() {
        if (converting || files.count === 0) return
        done = false
        converting = true
        vars["_root.conversionComplete"] = ""
        vars["_root.currFPV"] = "0"
        vars["_root.overAllProgValue"] = "0"
        // Returns when the batch has ended, was cancelled, or stopped.
        player.fscommand("startconversion", "")
    }
    function cancel() {
        if (!converting) return
        converting = false
        player.fscommand("cancel", "")
    }
    function acknowledge() {
        done = false
        vars["_root.conversionComplete"] = ""
        fileList.takeFocus()
        player.fscommand("userpressok", "")
    }
    function openOptions(tab) {
        if (converting) return
        optionsLoader.active = true
        optionsLoader.item.currentTab = tab
        optionsLoader.item.visible = true
        optionsLoader.item.forceActiveFocus()
    }
    // Keyboard focus goes back to the list once a sheet closes.
    function closeOptions() {
        optionsLoader.item.visible = false
        fileList.takeFocus()
        player.fscommand("close_options", "")
    }
    function openAbout() {
        if (converting) return
        player.fscommand("about", "")
        aboutLoader.active = true
        aboutLoader.item.visible = true
        aboutLoader.item.forceActiveFocus()
    }
    function closeAbout() {
        if (aboutLoader.item) aboutLoader.item.visible = false
        fileList.takeFocus()
    }
    readonly property bool optionsOpen: optionsLoader.item !== null && optionsLoader.item.visible
    readonly property bool aboutOpen: aboutLoader.item !== null && aboutLoader.item.visible
    // An open sheet is the only thing that takes keys: what lies behind it is
    // out of reach of Tab, Space and Enter alike.
    readonly property bool sheetOpen: optionsOpen || aboutOpen
    // Files dragged over the window (the program says so while they hover).
    readonly property bool dropHover: text("_root.mainData.dropTarget") === "true"

    Shortcut { sequence: "Ctrl+O"; enabled: !root.sheetOpen; onActivated: root.addFiles() }
    Shortcut {
        sequences: [StandardKey.Delete]
        enabled: !root.sheetOpen
        onActivated: root.removeSelected()
    }
    Shortcut {
        sequence: "Ctrl+Return"
        enabled: !root.sheetOpen
        onActivated: root.done ? root.acknowledge() : root.start()
    }
    Shortcut {
        sequence: "Ctrl+Shift+O"
        enabled: !root.sheetOpen
        onActivated: root.showInFolder(fileList.currentIndex)
    }
    Shortcut { sequence: "F1"; onActivated: player.fscommand("help", "") }
    Shortcut { sequence: "Ctrl+,"; enabled: !root.sheetOpen; onActivated: root.openOptions(0) }
    Shortcut {
        sequence: "Esc"
        onActivated: {
            if (root.optionsOpen) root.closeOptions()
            else if (root.aboutOpen) root.closeAbout()
            else if (root.converting) root.cancel()
            else if (root.done) root.acknowledge()
        }
    }

    // --- the picture --------------------------------------------------------
    // The part of the movie's area that lies inside the window: the program
    // places the movie partly outside the window's corner.
    Item {
        id: stage
        objectName: "stage"
        x: Math.max(0, -root.x)
        y: Math.max(0, -root.y)
        width: Math.min(root.width, (root.parent ? root.parent.width : root.width) - root.x) - x
        height: Math.min(root.height, (root.parent ? root.parent.height : root.height) - root.y) - y

        Rectangle {
            anchors.fill: parent
            color: Theme.background
        }

        TitleBar {
            id: titleBar
            width: parent.width
            tabStops: !root.sheetOpen
        }

        // Everything a sheet covers. Disabled while one is open, so that no
        // key reaches it; the progress card keeps the keys while it reports.
        Item {
            id: mainArea
            anchors.fill: parent
            enabled: !root.sheetOpen

        Row {
            id: toolbar
            x: 24
            y: 56
            spacing: 8
            ActionButton {
                objectName: "addButton"
                text: "Add files"
                glyph: "+"
                primary: files.count === 0 && !root.converting
                Accessible.description: "Choose audio files to add to the list (Ctrl+O)"
                onClicked: root.addFiles()
            }
            ActionButton {
                objectName: "removeButton"
                text: "Remove"
                Accessible.description: "Remove the selected file from the list (Delete)"
                enabled: !root.converting && files.count > 0
                onClicked: root.removeSelected()
            }
            ActionButton {
                objectName: "clearButton"
                text: "Clear"
                Accessible.description: "Remove every file from the list"
                enabled: !root.converting && files.count > 0
                onClicked: root.removeAll()
            }
            Text {
                objectName: "fileCountText"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6
                visible: files.count > 0
                text: files.count === 1 ? "1 file" : files.count + " files"
                color: Theme.textMuted
                font.pixelSize: Theme.fontNormal
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            y: 56
            spacing: 8
            ActionButton {
                objectName: "optionsButton"
                text: "Options"
                glyph: "\u2699"
                Accessible.description: "Output folder, MP3 encoding, WAV decoding and loudness (Ctrl+,)"
                // The program's bars stay above everything while a batch
                // runs, so no sheet opens over them.
                enabled: !root.converting
                onClicked: root.openOptions(0)
            }
            ActionButton {
                objectName: "aboutButton"
                text: "About"
                enabled: !root.converting
                onClicked: root.openAbout()
            }
            ActionButton {
                objectName: "helpButton"
                text: "Help"
                Accessible.description: "Open the help (F1)"
                onClicked: player.fscommand("help", "")
            }
        }

        ProgressCard {
            id: progressCard
            objectName: "progressCard"
            x: 24
            y: 100
            width: parent.width - 48
            height: 136
            visible: root.converting || root.done
            done: root.done
            filePercent: root.filePercent
            overallPercent: root.overallPercent
            fileCount: files.count
            firstRunning: root.firstRunning
            summary: root.outcomeSummary
            canShowFiles: root.anyOutput
            onShowFilesRequested: root.showAllInFolder()
            currentName: currentNumber > 0 && currentNumber <= files.count
                         ? files.get(currentNumber - 1).name : ""
            onAcknowledged: root.acknowledge()
        }

        FileListView {
            id: fileList
            objectName: "fileListPanel"
            x: 24
            y: progressCard.visible ? 246 : 100
            width: parent.width - 48
            height: 420 - y
            model: files
            busy: root.converting
            dropHover: root.dropHover
            onShowRequested: function(index) { root.showInFolder(index) }
        }

        // A note over the foot of the list: a drop is no moment for a box
        // that must be closed.
        Rectangle {
            objectName: "skippedNote"
            visible: root.noteShown !== ""
            anchors.left: fileList.left
            anchors.right: fileList.right
            anchors.bottom: fileList.bottom
            anchors.margins: 10
            height: noteText.implicitHeight + 16
            radius: 6
            color: Theme.surfaceRaised
            border.color: Theme.warning
            Text {
                id: noteText
                objectName: "skippedNoteText"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                text: root.noteShown
                color: Theme.text
                font.pixelSize: Theme.fontNormal
                wrapMode: Text.Wrap
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.noteShown = ""
            }
        }

        // The destination and the big button.
        Text {
            objectName: "destinationText"
            x: 24
            width: parent.width - 48 - mainButton.width - 16
            anchors.verticalCenter: mainButton.verticalCenter
            text: root.sameFolder || root.outputFolder === ""
                  ? "Saving beside each source file"
                  : "Saving to " + root.outputFolder
            color: Theme.textMuted
            font.pixelSize: Theme.fontNormal
            elide: Text.ElideMiddle
        }
        ActionButton {
            id: mainButton
            objectName: root.converting ? "cancelButton" : "convertButton"
            anchors.right: parent.right
            anchors.rightMargin: 24
            y: 434
            width: 150
            implicitHeight: 40
            text: root.converting ? "Cancel" : "Convert"
            glyph: root.converting ? "\u25A0" : "\u25B6"
            primary: !root.converting
            danger: root.converting
            Accessible.description: root.converting ? "Stop the batch (Esc)"
                                                    : "Convert every file in the list (Ctrl+Enter)"
            enabled: root.converting || files.count > 0
            onClicked: root.converting ? root.cancel() : root.start()
        }
        }

        // The sheets are made the first time they open: the window comes up
        // sooner without them.
        Loader {
            id: optionsLoader
            anchors.fill: parent
            anchors.topMargin: titleBar.height
            active: false
            sourceComponent: OptionsSheet {
                objectName: "optionsSheet"
                onCloseRequested: root.closeOptions()
            }
        }
        Loader {
            id: aboutLoader
            anchors.fill: parent
            anchors.topMargin: titleBar.height
            active: false
            sourceComponent: AboutSheet {
                objectName: "aboutSheet"
                onCloseRequested: root.closeAbout()
            }
        }
    }
}
