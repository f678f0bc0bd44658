-- Run by ardour_programs.sh in Ardour's headless Lua session (dummy backend): the
-- VST3's programs as Ardour's preset menu chooses them.
-- Phase "choose": a program chosen, a knob turned (the edit stays while the
-- session runs), the same program chosen again (the edit is reverted), the knob
-- turned once more and the session saved.
-- Phase "restore": the session loaded again keeps the edit, not the program's value.
local phase, folder = arg[1], arg[2]

local function fail (message)
  print ("FAIL: " .. message)
  os.exit (1)
end

AudioEngine:set_backend ("None (Dummy)", "", "")
if AudioEngine:start () ~= 0 then fail ("the dummy backend does not start") end

local session
if phase == "choose" then
  session = create_session (folder, "programs", 48000)
else
  session = load_session (folder, "programs")
end
if not session then fail ("no session") end

local function fb12 ()
  for route in session:get_routes ():iter () do
    local proc = route:nth_plugin (0)
    if not proc:isnil () then return proc end
  end
end

if phase == "choose" then
  local track = session:new_audio_track (2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local proc = ARDOUR.LuaAPI.new_plugin (session, "FB12 Tesselon", ARDOUR.PluginType.VST3, "")
  if proc:isnil () then fail ("Ardour cannot load the VST3") end
  track:front ():add_processor_by_index (proc, 0, nil, true)
end

local proc = fb12 ()
local plugin = proc:to_insert ():plugin (0)
-- Focus as Ardour's own control holds it (what its knob shows and sets), and as the
-- plug-in holds it.
local control
local automatable = proc:to_automatable ()
for param in automatable:all_automatable_params ():iter () do
  local c = automatable:automation_control (param, false)
  if not c:isnil () and c:name () == "Focus" then control = c end
end
if not control then fail ("the VST3 offers no Focus control") end
local focus
for i = 0, plugin:parameter_count () - 1 do
  if plugin:parameter_label (i) == "Focus" then focus = i end
end
local function focus_now ()
  local inPlugin = ARDOUR.LuaAPI.get_processor_param (proc, focus, false)
  local shown = control:get_value ()
  if math.abs (inPlugin - shown) > 1e-4 then fail ("Ardour shows Focus " .. shown .. ", the plug-in holds " .. inPlugin) end
  return inPlugin
end
local function turn (value) control:set_value (value, PBD.GroupControlDisposition.NoGroup) end
local function run (ms) ARDOUR.LuaAPI.usleep (ms * 1000) end

if phase == "choose" then
  local preset = plugin:preset_by_label ("Mastering/Gentle Colour")
  if not preset then fail ("Ardour lists no program 'Mastering/Gentle Colour'") end
  plugin:load_preset (preset)
  run (300)
  local programValue = focus_now ()
  turn (0.8)
  run (1000)
  if math.abs (focus_now () - 0.8) > 1e-6 then fail ("an edit after choosing a program did not stay: Focus " .. focus_now ()) end
  plugin:load_preset (preset)
  run (300)
  if math.abs (focus_now () - programValue) > 1e-6 then fail ("choosing the current program again did not revert the edit: Focus " .. focus_now ()) end
  print ("choosing the current program again reverts an edit")
  turn (0.3)
  run (300)
  session:save_state ("")
  print ("saved with an edit after the program")
else
  run (500)
  if math.abs (focus_now () - 0.3) > 1e-6 then fail ("the restored session lost its edit: Focus " .. focus_now ()) end
  print ("the restored session keeps its edit, not the program's value")
end
close_session ()
