-- A best score kept in the game's folder: 0 the first time, one more on
-- each run after that, across reloads of the page.
local best = 0
if fileexists("best.txt") then
  local f = open("best.txt", "r")
  best = tonumber(finput(f))
  close(f)
end
print("best=" .. best)
local f = open("best.txt", "w")
fprint(f, tostring(best + 1))
close(f)
