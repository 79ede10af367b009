-- Creates (and afterwards keeps re-reading) 500 accounts per wrk thread. An
-- optional second argument moves the ids, so several wrk processes can each
-- have accounts of their own; an optional third one sets the accounts per
-- thread.
local counter = 0
local threadNo = 0
local nextThread = 0
function setup(thread)
  thread:set("tid", nextThread)
  nextThread = nextThread + 1
end
function request()
  counter = (counter % perThread) + 1
  local id = 900000000000 + base * 100000 + tid * 1000 + counter
  return wrk.format("GET", "/resources/prueba/kalto/crearIdentidad.php?valid=" .. access .. "&idJugador=" .. id)
end
function init(args)
  access = args[1]
  base = tonumber(args[2] or "0")
  perThread = tonumber(args[3] or "500")
end
