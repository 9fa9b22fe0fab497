.pragma library
// The movie's own colours and sizes. They do not follow the desktop's
// palette, so the movie looks the same in light and dark surroundings.

var background = "#0f172a"
var surface = "#172033"
var surfaceRaised = "#1f2a40"
var surfaceHover = "#26334d"
var border = "#334155"
var text = "#f1f5f9"
var textMuted = "#a3b1c6"
var accent = "#2dd4bf"
var accentHover = "#5eead4"
var accentText = "#042f2e"
var danger = "#fb7185"
var focus = "#fbbf24"
var success = "#4ade80"
var warning = "#f59e0b"

var fontSmall = 12
var fontNormal = 13
var fontLarge = 15
var fontTitle = 20
var radius = 8
