# The plug-in: one shared-code library (processor, state, editor, presets) over the
# engine library (base, DSP, engine; at the end of this file) that the
# format wrappers, the tests, the benchmarks and the command-line tool all link.

set(FB12_LV2_URI "https://vantorra.com/plugins/fb12-tesselon")

# The artwork is drawn by the build (tools/artwork), which also writes the embedded
# resource source (images and font) into the build tree.
set(FB12_RESOURCE_DIR "${CMAKE_BINARY_DIR}/resources")
add_custom_command(
  OUTPUT "${FB12_RESOURCE_DIR}/BinaryData.cpp" "${FB12_RESOURCE_DIR}/BinaryData.h"
  COMMAND fb12_artwork "${FB12_RESOURCE_DIR}" "${CMAKE_SOURCE_DIR}/Resources/Inter-Regular.otf"
  DEPENDS fb12_artwork "${CMAKE_SOURCE_DIR}/Resources/Inter-Regular.otf"
  COMMENT "Drawing the artwork"
  VERBATIM)
add_library(fb12_binary_data STATIC "${FB12_RESOURCE_DIR}/BinaryData.cpp")
target_include_directories(fb12_binary_data PUBLIC "${FB12_RESOURCE_DIR}")
set_target_properties(fb12_binary_data PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The LV2 manifest helper, defined before the plug-in so the framework uses it: the
# framework's own helper with the plug-in's folders pointed into the build tree.
get_target_property(FB12_CLIENT_MODULE_PATH juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
add_executable(juce_lv2_helper "${CMAKE_SOURCE_DIR}/tools/lv2_manifest/SandboxedManifestHelper.cpp")
target_include_directories(juce_lv2_helper PRIVATE "${FB12_CLIENT_MODULE_PATH}")
target_compile_definitions(juce_lv2_helper PRIVATE FB12_MANIFEST_RUN_DIR="${CMAKE_BINARY_DIR}/lv2-manifest-run" FB12_LV2_URI="${FB12_LV2_URI}")
target_compile_features(juce_lv2_helper PRIVATE cxx_std_17)
set_target_properties(juce_lv2_helper PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
find_package(Threads REQUIRED)
target_link_libraries(juce_lv2_helper PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)

juce_add_plugin(FB12Tesselon
  PRODUCT_NAME "FB12 Tesselon"
  COMPANY_NAME "Vantorra"
  COMPANY_WEBSITE "https://vantorra.com"
  BUNDLE_ID "com.vantorra.fb12tesselon"
  PLUGIN_MANUFACTURER_CODE Vant
  PLUGIN_CODE Fb12
  FORMATS AU VST3 LV2 Standalone
  AU_EXPORT_PREFIX FB12TesselonAU
  LV2URI "${FB12_LV2_URI}"
  IS_SYNTH FALSE
  NEEDS_MIDI_INPUT FALSE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS TRUE
  COPY_PLUGIN_AFTER_BUILD FALSE
  VST3_CATEGORIES Fx EQ
  AU_MAIN_TYPE kAudioUnitType_Effect)

# The shared objects export the formats' entry points alone: a standard-library
# template instance or a framework class left visible could bind to a host's or
# another plug-in's copy of it.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  foreach(format LV2 VST3)
    if(TARGET FB12Tesselon_${format})
      string(TOLOWER "${format}" lower)
      set(map "${CMAKE_SOURCE_DIR}/cmake/exports-${lower}.map")
      target_link_options(FB12Tesselon_${format} PRIVATE "-Wl,--version-script=${map}")
      set_property(TARGET FB12Tesselon_${format} APPEND PROPERTY LINK_DEPENDS "${map}")
    endif()
  endforeach()
endif()

include("${CMAKE_SOURCE_DIR}/cmake/PatchedJuce.cmake")
if(TARGET FB12Tesselon_VST3)
  fb12_patch_vst3_channel_mapping(FB12Tesselon_VST3)
  fb12_patch_vst3_program_parameter()
endif()
if(TARGET FB12Tesselon_LV2)
  fb12_patch_lv2_inline_display()
endif()
fb12_patch_wrapper_call_costs()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  fb12_patch_linux_idle_repaints()
endif()

target_compile_definitions(FB12Tesselon PUBLIC FB12_VERSION="${PROJECT_VERSION}")

# The factory presets' table, compiled in as text (the build re-runs when it changes).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/presets/factory.tsv")
file(READ "${CMAKE_SOURCE_DIR}/presets/factory.tsv" FB12_FACTORY_TABLE)
configure_file("${CMAKE_SOURCE_DIR}/cmake/FactoryPresetTable.cpp.in" "${CMAKE_BINARY_DIR}/generated/FactoryPresetTable.cpp" @ONLY)
target_sources(FB12Tesselon PRIVATE "${CMAKE_BINARY_DIR}/generated/FactoryPresetTable.cpp")

# The guides' file names, listed once: for the build that sets them
# (cmake/Manuals.cmake) and for the editor's menu that opens them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/manual/guides.txt")
file(STRINGS "${CMAKE_SOURCE_DIR}/docs/manual/guides.txt" FB12_GUIDES REGEX "^[^#]")
string(JOIN "\n" FB12_GUIDE_LIST ${FB12_GUIDES})
configure_file("${CMAKE_SOURCE_DIR}/cmake/GuideList.cpp.in" "${CMAKE_BINARY_DIR}/generated/GuideList.cpp" @ONLY)
target_sources(FB12Tesselon PRIVATE "${CMAKE_BINARY_DIR}/generated/GuideList.cpp")

# The layers above the engine: state and library, frame, look, browser, editor.
set(FB12_SOURCES)
foreach(layer State Library Plugin Look Browser Editor)
  file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Source/${layer}/*.cpp")
  list(APPEND FB12_SOURCES ${layer_sources})
endforeach()
target_sources(FB12Tesselon PRIVATE ${FB12_SOURCES})
target_include_directories(FB12Tesselon PUBLIC "${CMAKE_SOURCE_DIR}/Source")
target_link_libraries(FB12Tesselon PUBLIC fb12_engine)

target_compile_definitions(FB12Tesselon PUBLIC JucePlugin_LV2URI="${FB12_LV2_URI}")

target_link_libraries(FB12Tesselon
  PRIVATE
    juce::juce_audio_utils
    juce::juce_dsp
  PUBLIC
    fb12_framework_config
    fb12_binary_data
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# Everything that links the shared code (tests, tools, benchmarks) needs the same
# JUCE headers and module flags without compiling the modules a second time.
add_library(fb12_core INTERFACE)
target_link_libraries(fb12_core INTERFACE FB12Tesselon)
target_include_directories(fb12_core INTERFACE
  $<TARGET_PROPERTY:FB12Tesselon,INCLUDE_DIRECTORIES>)
target_compile_definitions(fb12_core INTERFACE
  $<TARGET_PROPERTY:FB12Tesselon,COMPILE_DEFINITIONS>)
add_dependencies(fb12_core FB12Tesselon)

# The base, DSP and engine layers: a library of their own with the framework's
# modules below the GUI (core, audio basics, audio formats, DSP) compiled into it.
# It links no GUI or plug-in-client module, so the engine's tests and the DSP
# benchmark, which link it alone, fail to link if it ever uses one. It is compiled
# with exactly the plug-in's framework configuration: the framework's inline
# classes must be the same in both. The plug-in takes those modules from here
# instead of compiling them a second time.
set(FB12_ENGINE_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)
foreach(module IN LISTS FB12_ENGINE_MODULES)
  get_target_property(module_sources ${module} INTERFACE_SOURCES)
  if(module_sources)
    set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES
      "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:FB12_ENGINE_MODULES_LINKED>>>:${module_sources}>")
  endif()
endforeach()
set_target_properties(FB12Tesselon PROPERTIES FB12_ENGINE_MODULES_LINKED TRUE)

set(FB12_ENGINE_SOURCES)
foreach(layer Base DSP Engine)
  file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Source/${layer}/*.cpp")
  list(APPEND FB12_ENGINE_SOURCES ${layer_sources})
endforeach()
add_library(fb12_engine STATIC ${FB12_ENGINE_SOURCES})
# The band bank is double precision only (no float rounding the straight-line
# vectoriser could drop) and its lane shuffles need that vectoriser. Its vectors of
# four doubles never cross a library boundary: the ABI note about them is noise.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties("${CMAKE_SOURCE_DIR}/Source/Engine/BandBank.cpp" PROPERTIES COMPILE_OPTIONS "-ftree-slp-vectorize;-Wno-psabi")
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set_source_files_properties("${CMAKE_SOURCE_DIR}/Source/Engine/BandBank.cpp" PROPERTIES COMPILE_OPTIONS -Wno-psabi)
endif()
target_include_directories(fb12_engine PUBLIC "${CMAKE_SOURCE_DIR}/Source")
target_compile_definitions(fb12_engine PRIVATE
  $<TARGET_PROPERTY:FB12Tesselon,COMPILE_DEFINITIONS>)
target_include_directories(fb12_engine PRIVATE
  $<TARGET_PROPERTY:FB12Tesselon,INCLUDE_DIRECTORIES>)
# Match Level's loudness meter (ITU-R BS.1770).
find_package(PkgConfig REQUIRED)
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
target_link_libraries(fb12_engine
  PUBLIC
    PkgConfig::EBUR128
  PRIVATE
    juce::juce_dsp
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)
set_target_properties(fb12_engine PROPERTIES
  POSITION_INDEPENDENT_CODE TRUE
  VISIBILITY_INLINES_HIDDEN TRUE
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden)

# What links the engine alone compiles against its headers with the same
# configuration (and links fb12_engine itself, in the way it needs).
add_library(fb12_engine_headers INTERFACE)
target_include_directories(fb12_engine_headers INTERFACE
  $<TARGET_PROPERTY:fb12_engine,INCLUDE_DIRECTORIES>)
target_compile_definitions(fb12_engine_headers INTERFACE
  $<TARGET_PROPERTY:fb12_engine,COMPILE_DEFINITIONS>)
