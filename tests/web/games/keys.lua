-- Keys reach the game: presents until a key comes, prints its scancode and
-- ends.
local win = openwindow("Keys", -1, -1, 160, 120)
setactivewindow(win)
local key = 0
while key == 0 do
  cls()
  redraw()
  wait(10)
  key = getkey()
end
print("key=" .. key)
