-- Retrieves table of all local variables (name, value)
function getlocals(level)
  local vars = {}
  local i = 1
  while true do
    local name, value = debug.getlocal(level + 1, i)
    if not name then break end
    vars[name] = value   -- the innermost one wins
    i = i + 1
  end
  print("found " .. i - 1 .. ' locals at level ' .. tostring(level), "in a \
string", 0x1F, 1.5e3, #vars, $)
  return vars
end