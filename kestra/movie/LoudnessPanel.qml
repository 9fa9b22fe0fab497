import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// How loud the outputs are. Keeps _root.loudnessNormalize ("true"/"false"),
// _root.loudnessTarget (LUFS) and _root.mp3ReplayGain ("off", "track",
// "album") current and raises "loudnessoptionupdated" after each change.
Column {
    id: panel
    spacing: 8
    readonly property bool normalize: String(vars["_root.loudnessNormalize"]).toLowerCase() === "true"
    readonly property int target: {
        var value = parseInt(vars["_root.loudnessTarget"])
        return isNaN(value) ? -16 : value
    }
    readonly property string replayGain: {
        var value = String(vars["_root.mp3ReplayGain"]).toLowerCase()
        return value === "track" || value === "album" ? value : "off"
    }

    function update(name, value) {
        vars[name] = value
        player.fscommand("loudnessoptionupdated", "")
    }

    Text {
        text: "Loudness of WAV and MP3 files"
        color: Theme.text
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    OptionRow {
        label: "Normalise to a loudness"
        hint: "EBU R128. Peaks stay at or below \u22121\u00a0dBTP; in WAV files it replaces the peak level."
        Switch {
            objectName: "loudnessSwitch"
            checked: panel.normalize
            onToggled: panel.update("_root.loudnessNormalize", checked ? "true" : "false")
        }
    }
    OptionRow {
        label: "Target loudness"
        hint: "\u221231 to \u22125 LUFS."
        SpinBox {
            objectName: "loudnessTarget"
            from: -31
            to: -5
            editable: true
            enabled: panel.normalize
            value: panel.target
            font.pixelSize: Theme.fontNormal
            textFromValue: function(value) { return String(value).replace("-", "\u2212") + " LUFS" }
            valueFromText: function(text) { return parseInt(text.replace("\u2212", "-")) }
            onValueModified: panel.update("_root.loudnessTarget", String(value))
        }
    }
    Item { width: 1; height: 2 }
    Text {
        text: "ReplayGain tags in MP3 files"
        color: Theme.text
        font.pixelSize: Theme.fontNormal
        font.bold: true
    }
    Text {
        width: panel.width
        text: "The audio stays as it is; players that read the tags play the files at one level."
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall - 1
        wrapMode: Text.WordWrap
    }
    RadioChoice {
        objectName: "replayGainOff"
        text: "No ReplayGain tags"
        checked: panel.replayGain === "off"
        onClicked: panel.update("_root.mp3ReplayGain", "off")
    }
    RadioChoice {
        objectName: "replayGainTrack"
        text: "Track gain: each file on its own"
        checked: panel.replayGain === "track"
        onClicked: panel.update("_root.mp3ReplayGain", "track")
    }
    RadioChoice {
        objectName: "replayGainAlbum"
        text: "Album gain: the files of one folder as one album"
        checked: panel.replayGain === "album"
        onClicked: panel.update("_root.mp3ReplayGain", "album")
    }
}
