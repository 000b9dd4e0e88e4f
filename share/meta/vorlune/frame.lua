---@meta vorlune.frame
-- local frame = require("vorlune.frame"): the pacing of a main loop. Built
-- into the interpreter; adds no global.

---@class vorlune.frame
local frame = {}

---Shows the frame, waits out the rest of the frame period and starts the next
---period at once: one frame per period (about 62 a second after
---`setframetimer(60)`), where `sync` shows two. A pass slower than the period
---waits nothing.
function frame.next() end

return frame
