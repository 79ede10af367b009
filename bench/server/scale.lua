-- One endpoint (or one short flow) against a seeded database, over random
-- accounts among the seeded ones: wrk ... -s scale.lua URL -- ACCESS MODE ACCOUNTS [ACTIVE]
-- ACTIVE > 0 draws from that many accounts only, spread evenly over the
-- seeded ones (the same number of players at play whatever the game's size).
-- Modes that read one reply to build the next request (match, savesquad)
-- need one connection per wrk thread (-c equal to -t).
local base = 700000000000
local game = "/resources/prueba/kalto/"
local nextThread = 0
function setup(thread)
  thread:set("tid", nextThread)
  nextThread = nextThread + 1
end

function init(args)
  access = args[1]
  mode = args[2]
  accounts = tonumber(args[3])
  active = tonumber(args[4] or "0")
  if active <= 0 or active > accounts then active = accounts end
  math.randomseed(os.time() * 100 + tid)
  counter = 0
  step = 0
  runStart = os.time() % 100000
end

local function get(endpoint, query)
  return wrk.format("GET", game .. endpoint .. ".php?valid=" .. access .. "&" .. query)
end

local function someone()
  return base + 1 + math.floor(math.random(0, active - 1) * accounts / active)
end

local function fields(body)
  local out = {}
  for f in string.gmatch(body, "([^|]*)|") do out[#out + 1] = f end
  return out
end

local reads = {
  login = "crearIdentidad", squad = "organizarMazo2", shirt = "descargarCamiseta",
  table = "cartasClasificacion", home = "partidosCasa", away = "partidosFuera",
}

function request()
  if reads[mode] then
    return get(reads[mode], "idJugador=" .. someone())
  elseif mode == "signup" then
    -- New in every run: a later round reusing the ids of an earlier one
    -- would be logging in accounts that exist, not signing up.
    counter = counter + 1
    return get("crearIdentidad", "idJugador=" .. (800000000000 + runStart * 1000000 +
                                                  tid * 100000 + counter % 100000))
  elseif mode == "social" then
    -- Friends who do not play yet: a seeded player named here would be paid
    -- the social bonus at their next login, turning the login load that
    -- follows (in the next round) into writes.
    return get("comprobarFacebook", "idJugador=" .. someone() .. "&idJugadorFB=" ..
               (600000000000 + math.random(1, 99999999)))
  elseif mode == "chest" then
    return get("cofre2", "idJugador=" .. someone() .. "&min=10&max=15&precio=" .. math.random(1, 999999999))
  elseif mode == "saveshirt" then
    return get("guardarCamiseta", "idJugador=" .. someone() .. "&d1=" .. math.random(0, 26) ..
               "&c1=" .. math.random(0, 24) .. "&c2=" .. math.random(0, 24) ..
               "&nombre=Club" .. math.random(1, 99999))
  elseif mode == "match" then
    -- A match as a client plays it: made, its cards fetched, its result sent.
    if step == 0 then
      player = someone()
      return get("crearPartido", "idJugador=" .. player)
    elseif step == 1 then
      return get("descargarPartido2", "idPartido=" .. matchId)
    else
      return get("finalizarPartido", "idJugador=" .. player .. "&g1=" .. math.random(0, 5) ..
                 "&g2=" .. math.random(0, 5) .. "&exp=1000&resul=0&nivel=1&dinero=" ..
                 math.random(10000, 99999) .. "&aumento=0")
    end
  elseif mode == "savesquad" then
    -- The squad read, then saved back whole with a new balance.
    if step == 0 then
      player = someone()
      return get("organizarMazo2", "idJugador=" .. player)
    else
      local q = "idJugador=" .. player
      for i = 1, #cards do q = q .. "&c" .. i .. "=" .. cards[i][1] .. "&e" .. i .. "=" .. cards[i][2] end
      return get("guardarMazo", q .. "&dinero=" .. math.random(10000, 99999) .. "&total=" .. #cards)
    end
  end
end

function response(status, headers, body)
  if status ~= 200 then
    step = 0
    return
  end
  if mode == "match" then
    if step == 0 then
      local f = fields(body)
      matchId = f[13]
      step = 1
    elseif step == 1 then
      step = 2
    else
      step = 0
    end
  elseif mode == "savesquad" then
    if step == 0 then
      local f = fields(body)
      cards = {}
      for i = 1, #f - 7, 8 do cards[#cards + 1] = { f[i], f[i + 1] } end
      step = 1
    else
      step = 0
    end
  end
end
