-- wrk script: Enter in the inlet pressure entry of the sessions listed in
-- the file named by the first script argument (one session URL per line, as
-- `kesu-load --open` prints them), session after session, each time with
-- the other of two pressures, so that every event sizes and changes results.
local sessions = {}
local n = 0
local agent = "Mozilla/5.0 (X11; Linux x86_64) wrk Chrome/120.0"
local bodies = {}

function init(args)
  for line in io.lines(args[1]) do
    if #line > 0 then sessions[#sessions + 1] = line end
  end
  for i, pressure in ipairs({"100", "110"}) do
    bodies[i] = '{"control":"InletPressEdit","event":"keydown","params":{"Which":"13"},' ..
        '"values":{"InletPressEdit":"' .. pressure .. '","OutletPressEdit":"80","Flowedit":"10"}}'
  end
end

function request()
  n = n + 1
  local session = sessions[(n % #sessions) + 1]
  local body = bodies[(math.floor(n / #sessions) % 2) + 1]
  return wrk.format("POST", session .. "event",
                    {["Content-Type"] = "application/json", ["User-Agent"] = agent}, body)
end
