# Fixes in the framework's own code that the plug-in needs, applied to a copy of
# the affected file at configure time and only where the framework still has the
# fault, so that an unmodified or newer framework tree builds unchanged.

# JUCE 7.0.5's VST3 wrapper copies a channel-mapping vector on every process call
# (`const auto mapping = map[busIndex];`), one allocation and one free per block on
# the audio thread; newer versions take a reference.
# Reads a framework file into `content` and sets `needed` when it still holds the
# faulty text (false when the file is missing or already fixed).
function(fb12_framework_file_holds file text)
  set(needed FALSE PARENT_SCOPE)
  if(NOT EXISTS "${file}")
    return()
  endif()
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  if(NOT at EQUAL -1)
    set(needed TRUE PARENT_SCOPE)
    set(content "${content}" PARENT_SCOPE)
  endif()
endfunction()

function(fb12_patch_vst3_channel_mapping target)
  set(relative "juce_audio_processors/format_types/juce_VST3Common.h")
  set(original "${JUCE_MODULES_DIR}/${relative}")
  fb12_framework_file_holds("${original}" "const auto mapping = map[busIndex];")
  if(NOT needed)
    return()
  endif()

  set(patched "${CMAKE_BINARY_DIR}/juce-patched")
  file(REMOVE_RECURSE "${patched}")
  file(COPY "${original}" DESTINATION "${patched}/juce_audio_processors/format_types")
  find_program(PATCH_PROGRAM patch REQUIRED)
  execute_process(
    COMMAND "${PATCH_PROGRAM}" -s -p1 -d "${patched}" -i "${CMAKE_SOURCE_DIR}/cmake/patches/vst3-channel-mapping-by-reference.patch"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the VST3 channel-mapping patch does not apply to ${original}")
  endif()
  # The wrapper includes the file by its module path: the copy is found first.
  target_include_directories(${target} BEFORE PRIVATE "${patched}")
  message(STATUS "VST3 wrapper: channel mapping taken by reference (patched copy in ${patched})")
endfunction()

# JUCE 7.0.5's VST3 wrapper makes the program-change parameter automatable, so
# hosts and validators that automate every parameter change the program (a whole
# preset) from inside their parameter callback, where the wrapper passes none of
# the preset's values on to them: their copies of every other value go stale. Hosts
# choose programs from the program list; the parameter stays, not automatable.
# The same parameter clamps a value beyond its range to the last program (1.5, or
# program 1000 of 45, loads the last factory preset): such a value is ignored. And
# it skips a program equal to the current one, so choosing the current program
# again after an edit (how users revert in every host) did nothing: the value the
# parameter already holds, set again by the host, reloads the program. The wrapper
# sets the same parameter itself, when it takes a restored state's program (the
# session's values stay) and when it passes on the plug-in's own values: those
# never reload.
# Values the plug-in reports off the framework's message thread wait in a cache for
# the next process call, which hands them to the host; a state loaded meanwhile
# reports nothing (the wrapper mutes it), so the waiting values are older than the
# state, and the host writes them back over it: Ardour restoring a session chooses
# the session's program, then loads its state, and every edit made after that
# program was lost. After a state load the waiting values are the loaded ones.
function(fb12_patch_vst3_program_parameter)
  set(module "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
  set(wrapper "${module}/VST3/juce_VST3_Wrapper.cpp")
  set(automatable "info.flags = Vst::ParameterInfo::kIsProgramChange | Vst::ParameterInfo::kCanAutomate;")
  fb12_framework_file_holds("${wrapper}" "${automatable}")
  if(NOT needed)
    return()
  endif()

  # The wrapper includes its neighbours by relative path: the whole module is copied.
  set(patched "${CMAKE_BINARY_DIR}/juce-patched-client")
  file(REMOVE_RECURSE "${patched}")
  file(COPY "${module}" DESTINATION "${patched}")
  # Each text replaced is found where expected, or the configuration stops.
  macro(replace_in_wrapper text replacement)
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the VST3 program parameter patch does not apply to ${wrapper}")
    endif()
    string(REPLACE "${text}" "${replacement}" content "${content}")
  endmacro()
  replace_in_wrapper("${automatable}" "info.flags = Vst::ParameterInfo::kIsProgramChange;")
  set(clamped "            const auto programValue = getProgramValueFromNormalised (v);")
  replace_in_wrapper("${clamped}" "            if (! (v >= 0.0 && v <= 1.0))\n                return false; // no program of the list\n${clamped}")
  set(destructor "        ~ProgramChangeParameter() override = default;")
  replace_in_wrapper("${destructor}" "${destructor}\n\n        // Set while the wrapper itself sets the parameter: no choice of the user's.\n        static inline bool setByWrapper = false;")
  replace_in_wrapper("            if (programValue != owner.getCurrentProgram())"
    "            if (programValue != owner.getCurrentProgram() || (v == valueNormalized && ! setByWrapper))")
  set(restore "                setParamNormalized (vstParamId, paramValue);")
  replace_in_wrapper("${restore}" "                const ScopedValueSetter<bool> byWrapper (ProgramChangeParameter::setByWrapper, true);\n${restore}")
  set(echo "            EditController::setParamNormalized (vstParamId, newValue);")
  replace_in_wrapper("${echo}" "            const ScopedValueSetter<bool> byWrapper (ProgramChangeParameter::setByWrapper, true);\n${echo}")
  set(cacheSetter "    void setParameterValue (Steinberg::int32 paramIndex, float value)")
  replace_in_wrapper("${cacheSetter}" "    // The values waiting to be reported become the current ones (their flags stay).\n    void refreshWaitingValues()\n    {\n        for (int i = 0; i < vstParamIDs.size(); ++i)\n            if (auto* param = getParamForVSTParamID (vstParamIDs[i]))\n                cachedParamValues.setWithoutNotifying ((Steinberg::int32) i, param->getValue());\n    }\n\n${cacheSetter}")
  set(stateLoad "            pluginInstance->setStateInformation (data, static_cast<int> (size));")
  replace_in_wrapper("${stateLoad}" "        {\n${stateLoad}\n            comPluginInstance->refreshWaitingValues();\n        }")
  file(WRITE "${patched}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp" "${content}")

  # Every format's wrapper target compiles the VST3 wrapper's source (empty outside
  # the VST3): each takes the patched copy.
  foreach(format VST3 LV2 Standalone AU AUv3 VST AAX Unity)
    if(TARGET juce_audio_plugin_client_${format})
      get_target_property(sources juce_audio_plugin_client_${format} INTERFACE_SOURCES)
      list(TRANSFORM sources REPLACE "^${module}/" "${patched}/juce_audio_plugin_client/")
      set_target_properties(juce_audio_plugin_client_${format} PROPERTIES INTERFACE_SOURCES "${sources}")
    endif()
  endforeach()
  message(STATUS "VST3 wrapper: the program parameter is not automatable (patched copy in ${patched})")
endfunction()
