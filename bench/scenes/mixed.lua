-- Mixed scene: what a game draws in one frame, interleaved. A 20x15 grid of
-- filled 32x32 tiles, 100*N sprites each with a filled health bar over it,
-- 100*N discs of radius 3, 20*N turned sprites, and four lines of size-2
-- text in an outlined box.
--   vorlune mixed.lua N [budget_ms [fixed_frames]]
-- Draws one warm-up frame, then frames until budget_ms have passed (or exactly
-- fixed_frames frames), and prints the measured frame rate.
local args = {}
for word in arguments():gmatch("%S+") do args[#args + 1] = word end
local n = tonumber(args[3]) or 1
local budget = tonumber(args[4]) or 1000
local fixed = tonumber(args[5]) or 0

local win = openwindow("mixed", -1, -1, 640, 480)
setactivewindow(win)
local sprite = loadsprite("sprite.png")

local cls, color, fillrectangle, rectangle, fillcircle = cls, color, fillrectangle, rectangle, fillcircle
local drawsprite, drawtext, textsize, redraw = drawsprite, drawtext, textsize, redraw
local lines = {"SCORE 0012345", "LIVES 3  LEVEL 07", "TIME 01:23", "PRESS ESCAPE TO QUIT"}

local function frame(f, n)
  cls()
  for ty = 0, 14 do
    for tx = 0, 19 do
      local shade = ((tx + ty + f) % 4) * 16
      color(40 + shade, 90, 60 + shade, 255)
      fillrectangle(tx * 32, ty * 32, 32, 32)
    end
  end
  for i = 0, 100 * n - 1 do
    local x, y = (i * 37 + f * 3) % 600, (i * 53 + f * 2) % 440 + 8
    drawsprite(sprite, x, y, 1, 1, 0, false, false)
    color(200, 30, 30, 255)
    fillrectangle(x, y - 6, 32, 4)
    color(30, 200, 30, 255)
    fillrectangle(x, y - 6, (i * 7 + f) % 33, 4)
  end
  color(255, 220, 0, 255)
  for i = 0, 100 * n - 1 do fillcircle((i * 29 + f) % 630 + 5, (i * 31 + f * 2) % 470 + 5, 3) end
  for i = 0, 20 * n - 1 do
    drawsprite(sprite, (i * 71 + f * 5) % 600, (i * 43 + f) % 440, 1, 1, (i * 13 + f * 4) % 360, false, false)
  end
  color(0, 0, 0, 160)
  fillrectangle(16, 16, 352, 88)
  color(255, 255, 255, 255)
  rectangle(16, 16, 352, 88)
  textsize(2)
  for k = 1, 4 do drawtext(lines[k], 24, 4 + 20 * k) end
  redraw()
end

frame(0, math.min(n, 10))  -- warm-up: readies textures and shaders
local start = timerticks()
local frames, elapsed = 0, 0
repeat
  frames = frames + 1
  frame(frames, n)
  elapsed = timerticks() - start
until (fixed > 0 and frames >= fixed) or (fixed <= 0 and elapsed >= budget)
print(string.format("RESULT fps %.3f frames %d ms %d", frames * 1000 / math.max(elapsed, 1), frames, elapsed))
