---@meta vorlune.events
-- local events = require("vorlune.events"): what runs when the run ends by a
-- quit request. Built into the interpreter; adds no global.

---@class vorlune.events
local events = {}

---Registers `fn` to run when a quit request (the window closed, a first
---Ctrl-C or SIGTERM, taken by `getkey`, `inkey`, `input` or `bmpinput`) is
---about to end the run, so that a game can save what it keeps; the run then
---ends as before (status 0). A later call replaces `fn`; `nil` removes it. An
---error inside `fn` is written to standard error with its traceback.
---@param fn fun()|nil
function events.onquit(fn) end

return events
