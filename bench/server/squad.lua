-- Reads the squad of one of the benchmark accounts.
function init(args) access = args[1] end
function request()
  return wrk.format("GET", "/resources/prueba/kalto/organizarMazo2.php?valid=" .. access .. "&idJugador=900000000001")
end
