-- A message box the script goes on after, then an error three calls deep.
messagebox("Hello", "from the page")
print("after the box")
local function inner() error("boom") end
local function middle() inner() end
middle()
