.pragma library
// The choices the MP3 panel offers. The preset table mirrors the audio
// library's (audiofile/mp3_presets.cpp); a test compares the two. `bitrate`
// is what the greyed bit-rate field shows for the preset: the constant or
// average rate it writes, or VBR.

var presets = [
    { number: 1, name: "Medium", description: "VBR as V4, about 165 kbit/s", bitrate: "VBR" },
    { number: 2, name: "Standard", description: "VBR as V2, about 190 kbit/s", bitrate: "VBR" },
    { number: 3, name: "Extreme", description: "VBR as V0, about 245 kbit/s", bitrate: "VBR" },
    { number: 4, name: "Insane", description: "constant 320 kbit/s, the highest quality", bitrate: "320 kbit/s" },
    { number: 5, name: "V0", description: "VBR quality 0, about 245 kbit/s", bitrate: "VBR" },
    { number: 6, name: "V1", description: "VBR quality 1, about 225 kbit/s", bitrate: "VBR" },
    { number: 7, name: "V2", description: "VBR quality 2, about 190 kbit/s", bitrate: "VBR" },
    { number: 8, name: "V3", description: "VBR quality 3, about 175 kbit/s", bitrate: "VBR" },
    { number: 9, name: "V4", description: "VBR quality 4, about 165 kbit/s", bitrate: "VBR" },
    { number: 10, name: "V5", description: "VBR quality 5, about 130 kbit/s", bitrate: "VBR" },
    { number: 11, name: "V6", description: "VBR quality 6, about 115 kbit/s", bitrate: "VBR" },
    { number: 12, name: "V7", description: "VBR quality 7, about 100 kbit/s", bitrate: "VBR" },
    { number: 13, name: "V8", description: "VBR quality 8, about 85 kbit/s", bitrate: "VBR" },
    { number: 14, name: "V9", description: "VBR quality 9, about 65 kbit/s", bitrate: "VBR" },
    { number: 15, name: "ABR 128", description: "average 128 kbit/s", bitrate: "about 128 kbit/s" },
    { number: 16, name: "ABR 192", description: "average 192 kbit/s", bitrate: "about 192 kbit/s" },
    { number: 17, name: "ABR 256", description: "average 256 kbit/s", bitrate: "about 256 kbit/s" },
    { number: 18, name: "CBR 128", description: "constant 128 kbit/s", bitrate: "128 kbit/s" },
    { number: 19, name: "CBR 192", description: "constant 192 kbit/s", bitrate: "192 kbit/s" },
    { number: 20, name: "CBR 256", description: "constant 256 kbit/s", bitrate: "256 kbit/s" },
    { number: 21, name: "CBR 320", description: "constant 320 kbit/s", bitrate: "320 kbit/s" }
]

// Indexes of _root.mp3Sampling and _root.mp3CurrentBitrate.
var samplingHz = [8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000]
var bitratesKbps = [8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320]

// _root.mp3ChannelMode: 0 is mono; 1 stereo, 3 dual channel; 2 and any other
// number (100 is the default) joint stereo.
var channelModes = [
    { value: 100, name: "Joint stereo (recommended)" },
    { value: 1, name: "Stereo" },
    { value: 3, name: "Dual channel" },
    { value: 0, name: "Mono" }
]

function channelModeIndex(value) {
    for (var i = 0; i < channelModes.length; ++i)
        if (channelModes[i].value === value) return i
    return 0
}

function presetIndex(number) {
    // Entry 0 of the list is "Custom settings".
    for (var i = 0; i < presets.length; ++i)
        if (presets[i].number === number) return i + 1
    return 0
}

function samplingText(index) {
    var hz = samplingHz[index]
    return hz === undefined ? "" : String(hz / 1000) + " kHz"
}
