-- Buys chests: every request is a new purchase (a fresh balance), spread
-- over the accounts of each thread so no squad reaches its limit. The first
-- account is left alone: the read benchmark reads its 17-card squad. An
-- optional second and third argument move the ids and set the accounts per
-- thread as in accounts.lua.
local counter = 0
local nextThread = 0
function setup(thread)
  thread:set("tid", nextThread)
  nextThread = nextThread + 1
end
function init(args)
  access = args[1]
  base = tonumber(args[2] or "0")
  perThread = tonumber(args[3] or "500")
  math.randomseed(os.time() + tid)
end
function request()
  counter = (counter % (perThread - 1)) + 2
  local id = 900000000000 + base * 100000 + tid * 1000 + counter
  local balance = math.random(1, 999999999)
  return wrk.format("GET", "/resources/prueba/kalto/cofre2.php?valid=" .. access .. "&idJugador=" .. id ..
                    "&max=15&min=10&precio=" .. balance)
end
function response(status, headers, body)
  if status ~= 200 then errors = (errors or 0) + 1 end
end
