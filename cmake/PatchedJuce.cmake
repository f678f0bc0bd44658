# Fixes in the framework's own code that the plug-in needs, applied to a copy of
# the affected file at configure time and only where the framework still has the
# fault, so that an unmodified or newer framework tree builds unchanged.

# Reads a framework file into `content` and sets `needed` when it still holds the
# faulty text (false when the file is missing or already fixed). Lines end in LF in
# `content`: parts of the framework's files end them with CR LF, and the texts
# replaced span lines.
function(fb12_framework_file_holds file text)
  set(needed FALSE PARENT_SCOPE)
  if(NOT EXISTS "${file}")
    return()
  endif()
  file(READ "${file}" content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(FIND "${content}" "${text}" at)
  if(NOT at EQUAL -1)
    set(needed TRUE PARENT_SCOPE)
    set(content "${content}" PARENT_SCOPE)
  endif()
endfunction()

# A framework module copied once into the build tree (juce-patched-NAME), with the
# targets given compiling its sources from the copy: the fixes below are written
# into it (its files include their neighbours by relative path, so the whole module
# is copied). Sets `patched_module` to the copy's module folder.
function(fb12_patched_module name)
  set(module "${JUCE_MODULES_DIR}/${name}")
  set(patched "${CMAKE_BINARY_DIR}/juce-patched-${name}")
  get_property(copied GLOBAL PROPERTY FB12_PATCHED_${name})
  if(NOT copied)
    file(REMOVE_RECURSE "${patched}")
    file(COPY "${module}" DESTINATION "${patched}")
    foreach(target ${ARGN})
      if(TARGET ${target})
        get_target_property(sources ${target} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "^${module}/" "${patched}/${name}/")
        set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY FB12_PATCHED_${name} TRUE)
  endif()
  set(patched_module "${patched}/${name}" PARENT_SCOPE)
endfunction()

# Every format's wrapper target compiles the VST3 wrapper's source (empty outside
# the VST3), and its own: each takes the plug-in client module's copy.
set(fb12_client_targets juce_audio_plugin_client_VST3 juce_audio_plugin_client_LV2 juce_audio_plugin_client_Standalone
  juce_audio_plugin_client_AU juce_audio_plugin_client_AUv3 juce_audio_plugin_client_VST juce_audio_plugin_client_AAX
  juce_audio_plugin_client_Unity)

# Replaces text in the caller's `content` (read by fb12_framework_file_holds), which
# must hold it: otherwise the configuration stops, naming the fix.
function(fb12_replace_in_content text replacement fix)
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${fix} does not apply to this framework's file")
  endif()
  string(REPLACE "${text}" "${replacement}" content "${content}")
  set(content "${content}" PARENT_SCOPE)
endfunction()

# JUCE 7.0.5's VST3 wrapper copies a channel-mapping vector on every process call
# (`const auto mapping = map[busIndex];`), one allocation and one free per block on
# the audio thread; newer versions take a reference.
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

  macro(replace_in_wrapper text replacement)
    fb12_replace_in_content("${text}" "${replacement}" "the VST3 program parameter patch")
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
  fb12_patched_module(juce_audio_plugin_client ${fb12_client_targets})
  file(WRITE "${patched_module}/VST3/juce_VST3_Wrapper.cpp" "${content}")
  message(STATUS "VST3 wrapper: the program parameter is not automatable (patched copy in ${patched_module})")
endfunction()

# JUCE 7's LV2 wrapper offers no inline display, the small picture an LV2 host draws
# beside the plug-in's other controls (Ardour's mixer strip): the wrapper gains it
# here, for a processor that is an InlineDisplaySource (Source/Plugin/InlineDisplay.h).
# It takes the host's queue_draw feature, offers render as extension data, and
# declares both in the generated metadata. A framework that has it is left alone.
function(fb12_patch_lv2_inline_display)
  set(relative "LV2/juce_LV2_Client.cpp")
  set(wrapper "${JUCE_MODULES_DIR}/juce_audio_plugin_client/${relative}")
  fb12_framework_file_holds("${wrapper}" "{ LV2_STATE__interface,   &stateInterface } };")
  if(NOT needed)
    return()
  endif()
  string(FIND "${content}" "inlinedisplay" offered)
  if(NOT offered EQUAL -1)
    return()
  endif()
  # The texts are bracket arguments, passed on in variables: taken as they are.
  set(fix "the LV2 inline display patch")
  set(text [[#include "JuceLV2Defines.h"]])
  fb12_replace_in_content("${text}" "${text}\n#include \"Plugin/InlineDisplay.h\"" "${fix}")
  set(connect [[    void connect (uint32_t port, void* data)
    {
        ports.connect ((int) port, data);
    }]])
  set(replacement [[    // The host's inline display (added by the plug-in's build).
    void enableInlineDisplay (const LV2_Inline_Display& display)
    {
        if (auto* source = dynamic_cast<InlineDisplaySource*> (processor.get()))
            source->inlineDisplayChanged = [display] { display.queue_draw (display.handle); };
    }

    LV2_Inline_Display_Image_Surface* renderInlineDisplay (uint32_t width, uint32_t maxHeight)
    {
        auto* source = dynamic_cast<InlineDisplaySource*> (processor.get());
        if (source == nullptr || width == 0 || maxHeight == 0)
            return nullptr;
        inlineBitmap.reset();
        inlineImage = source->renderInlineDisplay ((int) width, (int) maxHeight);
        if (! inlineImage.isValid())
            return nullptr;
        inlineImage = inlineImage.convertedToFormat (Image::ARGB);
        inlineBitmap = std::make_unique<Image::BitmapData> (inlineImage, Image::BitmapData::readOnly);
        inlineSurface = { inlineBitmap->data, inlineImage.getWidth(), inlineImage.getHeight(), inlineBitmap->lineStride };
        return &inlineSurface;
    }

    // What the last render gave the host: it reads it until the next render.
    Image inlineImage;
    std::unique_ptr<Image::BitmapData> inlineBitmap;
    LV2_Inline_Display_Image_Surface inlineSurface {};

]])
  fb12_replace_in_content("${connect}" "${replacement}${connect}" "${fix}")
  set(create [[            return new LV2PluginInstance { sampleRate, *blockSize, pathToBundle, *mapFeature };]])
  set(replacement [[            auto* created = new LV2PluginInstance { sampleRate, *blockSize, pathToBundle, *mapFeature };

            if (const auto* display = findMatchingFeatureData<const LV2_Inline_Display*> (features, FB12_LV2_INLINEDISPLAY__queue_draw))
                created->enableInlineDisplay (*display);

            return created;]])
  fb12_replace_in_content("${create}" "${replacement}" "${fix}")
  set(extensions [[            static const LV2_Feature features[] { { JUCE_TURTLE_RECALL_URI, &recallFeature },
                                                  { LV2_STATE__interface,   &stateInterface } };]])
  set(replacement [[            static LV2_Inline_Display_Interface inlineDisplayInterface
            {
                [] (void* instance, uint32_t width, uint32_t maxHeight)
                {
                    return static_cast<LV2PluginInstance*> (instance)->renderInlineDisplay (width, maxHeight);
                }
            };

            static const LV2_Feature features[] { { JUCE_TURTLE_RECALL_URI, &recallFeature },
                                                  { LV2_STATE__interface,   &stateInterface },
                                                  { FB12_LV2_INLINEDISPLAY__interface, &inlineDisplayInterface } };]])
  fb12_replace_in_content("${extensions}" "${replacement}" "${fix}")
  set(text [["\tlv2:optionalFeature\n"
              "\t\tlv2:hardRTCapable ;\n"
              "\tlv2:extensionData\n"
              "\t\tstate:interface ;\n"]])
  set(replacement [["\tlv2:optionalFeature\n"
              "\t\tlv2:hardRTCapable ,\n"
              "\t\t<" FB12_LV2_INLINEDISPLAY__queue_draw "> ;\n"
              "\tlv2:extensionData\n"
              "\t\tstate:interface ,\n"
              "\t\t<" FB12_LV2_INLINEDISPLAY__interface "> ;\n"]])
  fb12_replace_in_content("${text}" "${replacement}" "${fix}")
  # What the two are, for validators that have no schema of the extension.
  set(text [[        os << "<" JucePlugin_LV2URI ">\n";]])
  set(replacement [[        os << "<" FB12_LV2_INLINEDISPLAY__interface "> a lv2:ExtensionData .\n"
              "<" FB12_LV2_INLINEDISPLAY__queue_draw "> a lv2:Feature .\n\n";

]])
  fb12_replace_in_content("${text}" "${replacement}${text}" "${fix}")
  fb12_patched_module(juce_audio_plugin_client ${fb12_client_targets})
  file(WRITE "${patched_module}/${relative}" "${content}")
  message(STATUS "LV2 wrapper: the inline display (patched copy in ${patched_module})")
endfunction()

# JUCE 7's Linux windows run a v-blank timer at the display's rate for as long as the
# window exists (100 times a second under Xvfb), whether anything waits to be drawn
# or not: an idle editor woke its process about 90 times a second for nothing. In
# the build's copy of the module the timer stops once nothing waits to be drawn and
# the window's back buffer has been let go (three seconds after the last drawing),
# and a repaint request, or a v-blank listener attached, starts it again. A
# framework whose window code differs is left alone.
function(fb12_patch_linux_idle_repaints)
  set(module "${JUCE_MODULES_DIR}/juce_gui_basics")
  set(windowing "native/juce_linux_Windowing.cpp")
  set(attachment "windows/juce_VBlankAttachement.cpp")
  fb12_framework_file_holds("${module}/${windowing}" "vBlankManager.startTimerHz (frequencyToUse);")
  if(NOT needed OR NOT TARGET juce_gui_basics)
    return()
  endif()
  set(fix "the idle window patch")
  set(text [[        void repaint (Rectangle<int> area)
        {
            regionsNeedingRepaint.add (area * peer.currentScaleFactor);
        }]])
  set(replacement [[

        // Nothing waits to be drawn and the back buffer has been let go.
        bool isIdle() const
        {
            return regionsNeedingRepaint.isEmpty() && image.isNull()
                && XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) == 0;
        }]])
  fb12_replace_in_content("${text}" "${text}${replacement}" "${fix}")
  set(text [[        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }]])
  set(replacement [[        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        // Idle: no v-blank until a repaint request asks for one.
        if (repainter != nullptr && repainter->isIdle() && vBlankListeners.isEmpty())
            vBlankManager.stopTimer();
    }]])
  fb12_replace_in_content("${text}" "${replacement}" "${fix}")
  set(text [[            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }]])
  set(replacement [[            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        if (! vBlankManager.isTimerRunning())
            updateVBlankTimer();
    }]])
  fb12_replace_in_content("${text}" "${replacement}" "${fix}")
  set(windowingContent "${content}")

  fb12_framework_file_holds("${module}/${attachment}" "peer->addVBlankListener (this);")
  if(NOT needed)
    message(FATAL_ERROR "${fix} does not apply to this framework's file")
  endif()
  fb12_replace_in_content("peer->addVBlankListener (this);" "peer->addVBlankListener (this);\n            peer->repaint ({}); // wakes the v-blank of an idle window" "${fix}")

  fb12_patched_module(juce_gui_basics juce_gui_basics)
  file(WRITE "${patched_module}/${windowing}" "${windowingContent}")
  file(WRITE "${patched_module}/${attachment}" "${content}")
  message(STATUS "Linux windows: no v-blank while idle (patched copy in ${patched_module})")
endfunction()

# What JUCE 7's LV2 and VST3 wrappers do on every process call that the plug-in does
# not need, at 16-sample blocks a few per cent of the call:
# - the LV2 wrapper set the bypass parameter from the host's enabled port on every
#   call, even to the value it held; each set ran the parameter's listeners and sent
#   the value back to the host as a patch message. It is set when it differs.
# - both wrappers look for parameters to report with one locked exchange per word of
#   flags (six words in the LV2, two in the VST3), whether any flag is set or not. A
#   word is exchanged only when a plain load finds a flag in it; one set meanwhile is
#   found on the next call.
function(fb12_patch_wrapper_call_costs)
  set(fix "the wrapper call-cost patch")
  fb12_patched_module(juce_audio_plugin_client ${fb12_client_targets})

  # The flag words: a copy of the framework's header beside the wrappers, which
  # include it instead of the original.
  set(exchange "            const auto prevFlags = flags[flagIndex].exchange (0, std::memory_order_acq_rel);")
  fb12_framework_file_holds("${JUCE_MODULES_DIR}/juce_audio_processors/utilities/juce_FlagCache.h" "${exchange}")
  if(needed)
    set(replacement [[            if (flags[flagIndex].load (std::memory_order_acquire) == 0)
                continue; // nothing to report: no locked write
]])
    fb12_replace_in_content("${exchange}" "${replacement}\n${exchange}" "${fix}")
    file(WRITE "${patched_module}/utilities/juce_FlagCache.h" "${content}")
    set(include "#include <juce_audio_processors/utilities/juce_FlagCache.h>")
    foreach(wrapper LV2/juce_LV2_Client.cpp VST3/juce_VST3_Wrapper.cpp)
      fb12_framework_file_holds("${patched_module}/${wrapper}" "${include}")
      if(needed)
        fb12_replace_in_content("${include}" "#include \"../utilities/juce_FlagCache.h\"" "${fix}")
        file(WRITE "${patched_module}/${wrapper}" "${content}")
      endif()
    endforeach()
  endif()

  # The bypass parameter, set from the enabled port only when it differs.
  set(bypass "                    param->setValueNotifyingHost (isEnabled ? 0.0f : 1.0f);")
  fb12_framework_file_holds("${patched_module}/LV2/juce_LV2_Client.cpp" "${bypass}")
  if(needed)
    set(replacement [[                    if (const auto bypassed = isEnabled ? 0.0f : 1.0f; param->getValue() != bypassed)
                        param->setValueNotifyingHost (bypassed);]])
    fb12_replace_in_content("${bypass}" "${replacement}" "${fix}")
    file(WRITE "${patched_module}/LV2/juce_LV2_Client.cpp" "${content}")
  endif()
  message(STATUS "LV2 and VST3 wrappers: no work per call for unchanged parameters (patched copy in ${patched_module})")
endfunction()
