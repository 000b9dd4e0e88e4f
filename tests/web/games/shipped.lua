-- A file the game ships and rewrites: prints what level.txt holds, then
-- writes the next number into it.
local f = open("level.txt", "r")
local level = tonumber(finput(f))
close(f)
print("level=" .. level)
f = open("level.txt", "w")
fprint(f, tostring(level + 1))
close(f)
