-- Three seconds of work without a present or a wait, then a window and a
-- frame: the page must answer all along.
local start = timerticks()
local n = 0
while timerticks() - start < 3000 do n = n + 1 end
print("busy loop done")
local win = openwindow("Busy", -1, -1, 320, 200)
setactivewindow(win)
color(0, 200, 0, 255)
cls()
redraw()
wait(200)
