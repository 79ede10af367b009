-- Reads the squads of the accounts accounts.lua made (wrk -t4: 2000 of
-- them), a random one per request, so the reads spread over the server's
-- squad memory as many players' would.
function init(args)
  access = args[1]
  math.randomseed(os.time())
end
function request()
  local id = 900000000000 + math.random(0, 3) * 1000 + math.random(1, 500)
  return wrk.format("GET", "/resources/prueba/kalto/organizarMazo2.php?valid=" .. access .. "&idJugador=" .. id)
end
