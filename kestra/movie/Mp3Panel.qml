import QtQuick
import QtQuick.Controls.Basic
import "theme.js" as Theme
import "mp3_tables.js" as Tables

// How WAV files are encoded to MP3: a preset, or the custom values below it.
// Every control writes its variable first and then raises its command:
// "presetupdated" with the preset number, "bitrateslider" while the slider
// moves, and "mp3optionupdated" whenever a value is settled.
Column {
    id: panel
    spacing: 8

    function number(name, fallback) {
        var value = parseInt(vars[name])
        return isNaN(value) ? fallback : value
    }
    readonly property int preset: number("_root.mp3Preset", 0)
    readonly property bool custom: Tables.presetIndex(preset) === 0
    // The chosen preset's own values, which the greyed fields show: its bit
    // rate, the source's sampling rate, joint stereo.
    readonly property var presetEntry: custom ? null : Tables.presets[Tables.presetIndex(preset) - 1]
    readonly property int bitrateIndex: Math.max(0, Math.min(14, number("_root.mp3CurrentBitrate", 9)))
    readonly property string bitrateShown: {
        var counter = vars["_root.mainData.mp3Setting.noneOption.bitrate.currCounter"]
        // The program's own figure once the slider has moved; before that the
        // table's entry for the stored position.
        return counter !== undefined && counter !== ""
               ? String(counter) : String(Tables.bitratesKbps[Math.round(bitrateSlider.value)])
    }

    function apply() { player.fscommand("mp3optionupdated", "") }

    Text {
        text: "MP3 files made from WAV, FLAC, AIFF, Ogg and Opus"
        color: Theme.text
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    OptionRow {
        label: "Preset"
        ChoiceBox {
            objectName: "presetBox"
            width: parent.width
            textRole: "name"
            model: [{ number: 0, name: "Custom settings (below)" }].concat(
                       Tables.presets.map(function(p) { return { number: p.number, name: p.name + " \u2014 " + p.description } }))
            currentIndex: Tables.presetIndex(panel.preset)
            onActivated: function(index) {
                var chosen = index === 0 ? 0 : Tables.presets[index - 1].number
                vars["_root.mp3Preset"] = String(chosen)
                player.fscommand("presetupdated", String(chosen))
                panel.apply()
            }
        }
    }
    // The program's line, whole: it wraps rather than lose its end.
    Rectangle {
        width: panel.width
        height: presetText.implicitHeight + 12
        radius: 6
        color: Theme.background
        border.color: Theme.border
        Text {
            id: presetText
            objectName: "presetText"
            x: 10
            y: 6
            width: parent.width - 20
            text: {
                var shown = vars["_root.mp3PresetText"]
                return "Encoder: " + (shown === undefined || shown === "" ? "\u2014" : String(shown))
            }
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }
    }
    OptionRow {
        label: "Bit rate"
        hint: panel.custom ? "" : "Set by the preset."
        Row {
            width: parent.width
            spacing: 10
            Slider {
                id: bitrateSlider
                objectName: "bitrateSlider"
                width: parent.width - bitrateLabel.width - 10
                from: 0
                to: 14
                stepSize: 1
                snapMode: Slider.SnapAlways
                enabled: panel.custom
                value: panel.bitrateIndex
                onMoved: {
                    vars["_root.mp3CurrentBitrate"] = String(Math.round(value))
                    player.fscommand("bitrateslider", "")
                }
                onPressedChanged: if (!pressed) panel.apply()
                Keys.onReleased: function(event) { if (!event.isAutoRepeat) panel.apply() }
            }
            Text {
                id: bitrateLabel
                objectName: "bitrateText"
                width: panel.custom ? 78 : 120
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: panel.custom ? panel.bitrateShown + " kbit/s" : panel.presetEntry.bitrate
                color: panel.custom ? Theme.text : Theme.textMuted
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
        }
    }
    OptionRow {
        label: "Sampling frequency"
        ChoiceBox {
            objectName: "samplingBox"
            width: parent.width
            enabled: panel.custom
            model: Tables.samplingHz.map(function(hz, i) { return Tables.samplingText(i) })
            currentIndex: Math.max(0, Math.min(8, panel.number("_root.mp3Sampling", 7)))
            displayText: panel.custom ? currentText : "The source's rate"
            onActivated: function(index) {
                vars["_root.mp3Sampling"] = String(index)
                panel.apply()
            }
        }
    }
    OptionRow {
        label: "Channels"
        ChoiceBox {
            objectName: "channelBox"
            width: parent.width
            enabled: panel.custom
            textRole: "name"
            model: Tables.channelModes
            currentIndex: Tables.channelModeIndex(panel.number("_root.mp3ChannelMode", 100))
            displayText: panel.custom ? currentText : "Joint stereo"
            onActivated: function(index) {
                vars["_root.mp3ChannelMode"] = String(Tables.channelModes[index].value)
                panel.apply()
            }
        }
    }
    OptionRow {
        label: "Encoder quality"
        // A preset chooses the encoder's algorithms itself.
        hint: panel.custom ? "0 is the best and slowest, 9 the fastest." : "Set by the preset."
        Row {
            width: parent.width
            spacing: 10
            Slider {
                id: qualitySlider
                objectName: "qualitySlider"
                width: parent.width - qualityLabel.width - 10
                from: 0
                to: 9
                stepSize: 1
                snapMode: Slider.SnapAlways
                enabled: panel.custom
                value: Math.max(0, Math.min(9, panel.number("_root.mp3EncoderQuality", 3)))
                onMoved: vars["_root.mp3EncoderQuality"] = String(Math.round(value))
                onPressedChanged: if (!pressed) panel.apply()
                Keys.onReleased: function(event) { if (!event.isAutoRepeat) panel.apply() }
            }
            Text {
                id: qualityLabel
                width: 78
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: String(Math.round(qualitySlider.value))
                color: panel.custom ? Theme.text : Theme.textMuted
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
        }
    }
}
