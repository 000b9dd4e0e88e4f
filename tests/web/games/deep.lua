-- Presents and waits deep in the call stack: each yield to the page saves
-- the whole stack (Asyncify), here 30 nested pcalls, then inside a coroutine.
local win = openwindow("Deep", -1, -1, 160, 120)
setactivewindow(win)
local function down(n)
  if n == 0 then
    for i = 1, 3 do cls() redraw() wait(5) end
    return "bottom"
  end
  local ok, result = pcall(down, n - 1)
  assert(ok, result)
  return result
end
print("pcalls: " .. down(30))
local co = coroutine.wrap(function()
  coroutine.yield(down(12))
  return "again " .. down(12)
end)
print("coroutine: " .. co() .. ", " .. co())
