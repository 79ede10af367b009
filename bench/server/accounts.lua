-- Creates (and afterwards keeps re-reading) 500 accounts per wrk thread.
local counter = 0
local threadNo = 0
local nextThread = 0
function setup(thread)
  thread:set("tid", nextThread)
  nextThread = nextThread + 1
end
function request()
  counter = (counter % 500) + 1
  local id = 900000000000 + tid * 1000 + counter
  return wrk.format("GET", "/resources/prueba/kalto/crearIdentidad.php?valid=" .. access .. "&idJugador=" .. id)
end
function init(args) access = args[1] end
