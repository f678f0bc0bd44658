-- Run by ardour_session.sh in Ardour's headless Lua session (dummy backend).
-- Phase "create": a session with one stereo track holding the VST3 and the LV2,
-- several parameters of each set (oversampling on), saved and closed; the values
-- and the latency Ardour reports are written to the expectation file.
-- Phase "reload": the session loaded again; the VST3's values and both latencies
-- compared as Ardour reports them, and the session saved again. Ardour 7 does not
-- take the values an LV2 reports back into its property controls (they show only
-- what Ardour itself sent), so the shell script reads the LV2's values from the
-- state Ardour saved for it after the reload.
local phase, folder, expected_file = arg[1], arg[2], arg[3]

-- The controls under test: the VST3 names them, the LV2 offers them as properties
-- named after the parameter ID; each is set to a fraction of its range.
local settings = {
  { "Focus", "vt_fb12_tilt_sldr", 0.25 }, { "1000 Hz", "vt_fb12_1000hz_sldr", 0.8 },
  { "Main Out", "vt_fb12_mainout_sldr", 0.4 }, { "Blend", "vt_fb12_mix_sldr", 0.65 },
  { "OS SW", "vt_fb12_os_btn", 1.0 }, { "OS Type", "vt_fb12_ostype_sldr", 1.0 },
  { "M 500", "vt_fb12_500_btn", 1.0 }, { "Air SW", "vt_fb12_lpfact_btn", 1.0 },
}

local function fail (message)
  print ("FAIL: " .. message)
  os.exit (1)
end

-- Every automatable control of a processor, by its name.
local function controls_of (proc)
  local found = {}
  local automatable = proc:to_automatable ()
  for param in automatable:all_automatable_params ():iter () do
    local control = automatable:automation_control (param, false)
    if not control:isnil () then
      local name = control:name ()
      found[name:match (":([%w_]+)$") or name] = control
    end
  end
  return found
end

local function plugins_on (route)
  local list = {}
  local i = 0
  while true do
    local proc = route:nth_plugin (i)
    if proc:isnil () then break end
    local insert = proc:to_insert ()
    if not insert:isnil () and insert:plugin (0):name () == "FB12 Tesselon" then
      local kind = insert:type () == ARDOUR.PluginType.VST3 and "VST3" or (insert:type () == ARDOUR.PluginType.LV2 and "LV2" or "?")
      list[kind] = proc
    end
    i = i + 1
  end
  return list
end

AudioEngine:set_backend ("None (Dummy)", "", "")
if AudioEngine:start () ~= 0 then fail ("the dummy backend does not start") end

if phase == "create" then
  local session = create_session (folder, "fb12", 48000)
  if not session then fail ("cannot create a session in " .. folder) end
  local tracks = Session:new_audio_track (2, 2, nil, 1, "FB12", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local track = tracks:front ()
  for _, kind in ipairs ({ { "FB12 Tesselon", ARDOUR.PluginType.VST3 }, { "https://vantorra.com/plugins/fb12-tesselon", ARDOUR.PluginType.LV2 } }) do
    local proc = ARDOUR.LuaAPI.new_plugin (Session, kind[1], kind[2], "")
    if proc:isnil () then fail ("Ardour does not find the plug-in " .. kind[1]) end
    track:add_processor_by_index (proc, -1, nil, true)
  end
  local plugins = plugins_on (track)
  local out = io.open (expected_file, "w")
  for kind, proc in pairs (plugins) do
    local controls = controls_of (proc)
    for _, s in ipairs (settings) do
      local key = kind == "LV2" and s[2] or s[1]
      local control = controls[key]
      if control == nil then fail (kind .. " offers no control " .. key) end
      local d = control:desc ()
      control:set_value (d.lower + s[3] * (d.upper - d.lower), PBD.GroupControlDisposition.NoGroup)
    end
  end
  ARDOUR.LuaAPI.usleep (200000)
  for kind, proc in pairs (plugins) do
    local controls = controls_of (proc)
    for _, s in ipairs (settings) do
      local key = kind == "LV2" and s[2] or s[1]
      out:write (string.format ("%s\t%s\t%.6f\n", kind, key, controls[key]:get_value ()))
    end
    out:write (string.format ("%s\tlatency\t%d\n", kind, proc:signal_latency ()))
  end
  out:close ()
  Session:save_state ("", false, false, false, false, false)
  close_session ()
  print ("created and saved")
else
  local session = load_session (folder, "fb12")
  if not session then fail ("cannot load the session in " .. folder) end
  -- The LV2 reports its restored values to Ardour's property controls from its
  -- process call: let the engine run a few cycles first.
  ARDOUR.LuaAPI.wait_for_process_callback (20, 5000)
  ARDOUR.LuaAPI.usleep (300000)
  local track = Session:route_by_name ("FB12")
  if track:isnil () then fail ("the track is gone") end
  local plugins = plugins_on (track)
  local failures = 0
  for line in io.lines (expected_file) do
    local kind, name, value = line:match ("^(%S+)\t(.-)\t(%S+)$")
    local proc = plugins[kind]
    if proc == nil then fail ("the " .. kind .. " is gone from the track") end
    if kind == "VST3" or name == "latency" then
      local now
      if name == "latency" then
        now = proc:signal_latency ()
      else
        now = controls_of (proc)[name]:get_value ()
      end
      local status = math.abs (now - tonumber (value)) <= 1e-4 * math.max (1, math.abs (tonumber (value))) and "ok" or "DIFFERS"
      if status ~= "ok" then failures = failures + 1 end
      print (string.format ("%-5s %-20s saved %12.6f  reloaded %12.6f  %s", kind, name, tonumber (value), now, status))
    end
  end
  Session:save_state ("", false, false, false, false, false)
  close_session ()
  if failures > 0 then fail (failures .. " values did not come back") end
  print ("every value and the latency Ardour reports came back")
end
