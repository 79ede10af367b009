-- Reads the squad of one of the benchmark accounts (moved by the optional
-- second argument as in accounts.lua).
function init(args)
  access = args[1]
  local id = 900000000001 + tonumber(args[2] or "0") * 100000
  path = "/resources/prueba/kalto/organizarMazo2.php?valid=" .. access .. "&idJugador=" .. id
end
function request()
  return wrk.format("GET", path)
end
