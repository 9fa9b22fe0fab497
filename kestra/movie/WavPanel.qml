import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme

// What a decoded WAV file looks like. Keeps _root.wavAsOriginal,
// _root.wavNormalize ("true"/"false") and _root.wavNormalizeValue current and
// raises "wavoptionupdated" after each change.
Column {
    id: panel
    spacing: 12
    readonly property bool asOriginal: String(vars["_root.wavAsOriginal"]).toLowerCase() !== "false"
    readonly property bool normalize: String(vars["_root.wavNormalize"]).toLowerCase() === "true"
    // Normalising to a loudness (the Loudness tab) takes the place of the peak.
    readonly property bool loudnessWins: String(vars["_root.loudnessNormalize"]).toLowerCase() === "true"
    readonly property int level: {
        var value = parseInt(vars["_root.wavNormalizeValue"])
        return isNaN(value) ? 100 : value
    }

    function update(name, value) {
        vars[name] = value
        player.fscommand("wavoptionupdated", "")
    }

    Text {
        text: "WAV files made from MP3, MP2, MP1 and MPG"
        color: Theme.text
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    RadioChoice {
        objectName: "wavOriginalRadio"
        text: "Keep the source's sampling rate and channels"
        checked: panel.asOriginal
        font.pixelSize: Theme.fontNormal
        onClicked: panel.update("_root.wavAsOriginal", "true")
    }
    RadioChoice {
        objectName: "wavCdRadio"
        text: "CD quality: 44.1 kHz, 16-bit, stereo"
        checked: !panel.asOriginal
        font.pixelSize: Theme.fontNormal
        onClicked: panel.update("_root.wavAsOriginal", "false")
    }
    Item { width: 1; height: 4 }
    OptionRow {
        label: "Normalise the volume"
        hint: panel.loudnessWins ? "Not used: the Loudness tab normalises to a loudness instead."
                                 : "Raise the loudest peak to the level below."
        Switch {
            objectName: "normalizeSwitch"
            checked: panel.normalize
            onToggled: panel.update("_root.wavNormalize", checked ? "true" : "false")
        }
    }
    OptionRow {
        label: "Peak level"
        hint: "Percent of full scale."
        SpinBox {
            objectName: "normalizeLevel"
            from: 1
            to: 100
            editable: true
            enabled: panel.normalize
            value: panel.level
            font.pixelSize: Theme.fontNormal
            textFromValue: function(value) { return value + " %" }
            valueFromText: function(text) { return parseInt(text) }
            onValueModified: panel.update("_root.wavNormalizeValue", String(value))
        }
    }
}
