-- Mixed scene (peer): a 20x15 grid of filled 32x32 tiles, 100*N sprites each
-- with a filled health bar over it, 100*N discs of radius 3, 20*N turned
-- sprites, and four lines of size-2 text in an outlined box, with an image
-- font holding the same glyph pixels as the interpreter's built-in font.
--   love mixed N [budget_ms [fixed_frames]]
-- One warm-up frame, then frames until budget_ms have passed (or exactly
-- fixed_frames frames); prints the measured frame rate.
function love.run()
  local args = love.arg.parseGameArguments(arg)
  local n = tonumber(args[1]) or 1
  local budget = (tonumber(args[2]) or 1000) / 1000
  local fixed = tonumber(args[3]) or 0

  local g, rad = love.graphics, math.rad
  local sprite = g.newImage("sprite.png")
  sprite:setFilter("nearest", "nearest")  -- SDL's default scaling
  local glyphs = {}
  for c = 32, 126 do glyphs[#glyphs + 1] = string.char(c) end
  local font = g.newImageFont("font_love.png", table.concat(glyphs))
  font:setFilter("nearest", "nearest")
  g.setFont(font)
  g.setLineStyle("rough")
  g.setLineWidth(1)
  local lines = {"SCORE 0012345", "LIVES 3  LEVEL 07", "TIME 01:23", "PRESS ESCAPE TO QUIT"}
  local draw, rectangle, circle, setColor, print = g.draw, g.rectangle, g.circle, g.setColor, g.print

  local function frame(f, n)
    g.origin()
    g.clear(0, 0, 0, 1)
    for ty = 0, 14 do
      for tx = 0, 19 do
        local shade = ((tx + ty + f) % 4) * 16
        setColor((40 + shade) / 255, 90 / 255, (60 + shade) / 255, 1)
        rectangle("fill", tx * 32, ty * 32, 32, 32)
      end
    end
    for i = 0, 100 * n - 1 do
      local x, y = (i * 37 + f * 3) % 600, (i * 53 + f * 2) % 440 + 8
      setColor(1, 1, 1, 1)
      draw(sprite, x, y)
      setColor(200 / 255, 30 / 255, 30 / 255, 1)
      rectangle("fill", x, y - 6, 32, 4)
      setColor(30 / 255, 200 / 255, 30 / 255, 1)
      rectangle("fill", x, y - 6, (i * 7 + f) % 33, 4)
    end
    setColor(1, 220 / 255, 0, 1)
    for i = 0, 100 * n - 1 do circle("fill", (i * 29 + f) % 630 + 5, (i * 31 + f * 2) % 470 + 5, 3) end
    setColor(1, 1, 1, 1)
    for i = 0, 20 * n - 1 do
      draw(sprite, (i * 71 + f * 5) % 600 + 16, (i * 43 + f) % 440 + 16, rad((i * 13 + f * 4) % 360), 1, 1, 16, 16)
    end
    setColor(0, 0, 0, 160 / 255)
    rectangle("fill", 16, 16, 352, 88)
    setColor(1, 1, 1, 1)
    rectangle("line", 16.5, 16.5, 351, 87)
    for k = 1, 4 do print(lines[k], 24, 4 + 20 * k, 0, 2, 2) end
    g.present()
  end

  return function()
    frame(0, math.min(n, 10))  -- warm-up: readies textures and shaders
    local start = love.timer.getTime()
    local frames, elapsed = 0, 0
    repeat
      frames = frames + 1
      frame(frames, n)
      elapsed = love.timer.getTime() - start
    until (fixed > 0 and frames >= fixed) or (fixed <= 0 and elapsed >= budget)
    io.write(string.format("RESULT fps %.3f frames %d ms %d\n", frames / math.max(elapsed, 0.001), frames,
                           math.floor(elapsed * 1000 + 0.5)))
    io.flush()
    return 0
  end
end
