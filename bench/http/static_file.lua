-- wrk script: GET of one path with a browser's user agent (the server
-- refuses unknown agents on its pages; files are served to anyone, but the
-- requests should look alike for every target measured).
local agent = "Mozilla/5.0 (X11; Linux x86_64) wrk Chrome/120.0"
local path = "/"

function init(args)
  path = args[1] or "/"
end

function request()
  return wrk.format("GET", path, {["User-Agent"] = agent})
end
