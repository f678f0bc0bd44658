// Runs LV2 plug-ins side by side in one lilv host, as a DAW's audio thread calls
// them: 48 kHz stereo pink noise, one block size at a time, every plug-in in turn
// (alternating, so a slow phase of the machine hits all alike), timing the thread's
// CPU time over the run calls alone and keeping each plug-in's best round.
//
//   fb12_lv2_side_by_side [--blocks 16,32,64,512] [--rounds 5] [--seconds 4]
//                         [--silence] PLUGIN [PLUGIN...]
//   PLUGIN: URI[,setting...]; a setting is symbol=value for a control port or
//   property=value (a URI) for a parameter the plug-in takes as a patch message.
//
// Prints each plug-in's real-time factor (seconds of audio per CPU second) and, for
// every plug-in after the first, the first's factor divided by its own.
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
// Bounds the block size: every audio buffer holds this many floats, parseBlocks refuses larger
// sizes, and the host reports it as maxBlockLength.
constexpr int maxBlock = 4096;
// Bytes per atom buffer; each is held as 8192 uint64_t so it is 8-byte aligned, and the size is
// reported to plug-ins as sequenceSize.
constexpr uint32_t atomCapacity = 65536;

struct UridMap
{
    std::map<std::string, LV2_URID> ids;
    // The first entry is a placeholder, so the first mapped URI gets 1, and 0, which LV2 keeps to
    // mean no URID, is never handed out.
    std::vector<std::string> names { "" };

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<UridMap*> (handle);
        // The candidate id is the next free index, and emplace keeps an existing entry, so a
        // repeated URI returns its first id: mapping A, B, A gives 1, 2, 1.
        auto [it, added] = self.ids.emplace (uri, (LV2_URID) self.names.size());
        if (added)
            self.names.emplace_back (uri);
        return it->second;
    }

    static const char* unmap (LV2_URID_Unmap_Handle handle, LV2_URID id)
    {
        auto& self = *static_cast<UridMap*> (handle);
        // An id that was never handed out gives nullptr.
        return id < self.names.size() ? self.names[id].c_str() : nullptr;
    }
};

[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "fb12_lv2_side_by_side: %s\n", message.c_str());
    std::exit (1);
}

double threadSeconds()
{
    timespec t {};
    // Only the calling thread's CPU time counts, so time spent descheduled or in other threads
    // stays out of the measurement.
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// Pink noise at about -12 dBFS RMS (Paul Kellet's filter on a fixed white sequence).
std::vector<float> pinkNoise (size_t length, uint32_t seed)
{
    std::vector<float> out (length);
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (auto& sample : out)
    {
        // A linear congruential step that wraps modulo 2^32; seeds 1 and 2 give the two channels
        // different sequences.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give [0, 1), which is mapped to [-1, 1).
        const double white = ((double) (seed >> 8) / (double) (1u << 24)) * 2.0 - 1.0;
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 - white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        sample = (float) ((b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362) * 0.05);
        // b6 is set after it is used, so each sample carries the previous sample's white term.
        b6 = white * 0.115926;
    }
    return out;
}

struct Plugin
{
    std::string label;
    LilvInstance* instance = nullptr;
    // Sized once to the port count before any port is connected, so the addresses handed to
    // connect_port do not move.
    std::vector<float> controls;
    // Each inner vector is allocated once at maxBlock floats. When the outer vector grows it moves
    // them, which keeps each inner buffer's address, so connected ports stay valid.
    std::vector<std::vector<float>> audioIn, audioOut;
    std::vector<uint32_t> atomIns, atomOuts;
    // Each buffer lives behind its own pointer, so growth of this list never moves it.
    std::vector<std::unique_ptr<uint64_t[]>> atomBuffers; // 8-byte aligned
    std::map<uint32_t, uint64_t*> atomBufferOf;
    // Patch property URIDs with their values, forged into the first run call only.
    std::vector<std::pair<LV2_URID, float>> patchValues;
    bool patchesSent = false;
    // Highest real-time factor over the rounds at the current block size.
    double best = 0;

    ~Plugin()
    {
        if (instance != nullptr)
        {
            // Every instance that gets here was activated at the end of load.
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }
};

struct Host
{
    LilvWorld* world = lilv_world_new();
    UridMap urids;
    LV2_URID_Map map { &urids, UridMap::map };
    LV2_URID_Unmap unmap { &urids, UridMap::unmap };
    // The options table holds the addresses of these members.
    int32_t minBlock = 1, maxBlockLength = maxBlock, sequenceSize = (int32_t) atomCapacity;
    float rate = (float) sampleRate;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &map };
    LV2_Feature unmapFeature { LV2_URID__unmap, &unmap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    std::vector<const LV2_Feature*> features;

    Host()
    {
        lilv_world_load_all (world);
        const auto uri = [this] (const char* u) { return UridMap::map (&urids, u); };
        const auto atomInt = uri (LV2_ATOM__Int), atomFloat = uri (LV2_ATOM__Float);
        // The all-zero last entry ends the table, as LV2 options arrays require.
        options = {
            { LV2_OPTIONS_INSTANCE, 0, uri (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), atomInt, &minBlock },
            { LV2_OPTIONS_INSTANCE, 0, uri (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), atomInt, &maxBlockLength },
            { LV2_OPTIONS_INSTANCE, 0, uri (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), atomInt, &sequenceSize },
            { LV2_OPTIONS_INSTANCE, 0, uri ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), atomFloat, &rate },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
        };
        // Set once the vector is filled; the vector is not changed afterwards, so the pointer
        // stays valid.
        optionsFeature.data = options.data();
        // The features list ends with a null entry, as lilv expects.
        features = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };
    }

    ~Host() { lilv_world_free (world); }

    std::unique_ptr<Plugin> load (const std::string& spec)
    {
        std::vector<std::string> parts;
        std::stringstream in (spec);
        // Splits at commas: the URI comes first, then the settings. An empty spec yields no parts,
        // and a trailing comma adds nothing.
        for (std::string part; std::getline (in, part, ',');)
            parts.push_back (part);
        if (parts.empty())
            fail ("an empty plug-in");

        auto* uriNode = lilv_new_uri (world, parts[0].c_str());
        const auto* lilvPlugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode);
        lilv_node_free (uriNode);
        if (lilvPlugin == nullptr)
            fail ("no LV2 plug-in " + parts[0]);

        auto plugin = std::make_unique<Plugin>();
        plugin->label = lilv_node_as_string (lilv_plugin_get_name (lilvPlugin));
        plugin->instance = lilv_plugin_instantiate (lilvPlugin, sampleRate, features.data());
        if (plugin->instance == nullptr)
            fail ("could not instantiate " + parts[0]);

        const auto ports = lilv_plugin_get_num_ports (lilvPlugin);
        plugin->controls.assign (ports, 0.0f);
        std::vector<float> mins (ports), maxs (ports), defaults (ports);
        lilv_plugin_get_port_ranges_float (lilvPlugin, mins.data(), maxs.data(), defaults.data());
        auto* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
        auto* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
        auto* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
        auto* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
        std::map<std::string, uint32_t> controlBySymbol;
        for (uint32_t i = 0; i < ports; ++i)
        {
            const auto* port = lilv_plugin_get_port_by_index (lilvPlugin, i);
            // Ports not marked as inputs are treated as outputs.
            const bool input = lilv_port_is_a (lilvPlugin, port, inputClass);
            if (lilv_port_is_a (lilvPlugin, port, audioClass))
            {
                auto& list = input ? plugin->audioIn : plugin->audioOut;
                // Holds the largest block, so any accepted size fits.
                list.emplace_back (maxBlock, 0.0f);
                lilv_instance_connect_port (plugin->instance, i, list.back().data());
            }
            else if (lilv_port_is_a (lilvPlugin, port, controlClass))
            {
                // lilv gives NaN for a default the plug-in does not declare; such a control starts
                // at 0.
                plugin->controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
                controlBySymbol[lilv_node_as_string (lilv_port_get_symbol (lilvPlugin, port))] = i;
                lilv_instance_connect_port (plugin->instance, i, &plugin->controls[i]);
            }
            else if (lilv_port_is_a (lilvPlugin, port, atomClass))
            {
                // The trailing () zeroes the buffer.
                plugin->atomBuffers.emplace_back (new uint64_t[atomCapacity / 8]());
                plugin->atomBufferOf[i] = plugin->atomBuffers.back().get();
                (input ? plugin->atomIns : plugin->atomOuts).push_back (i);
                lilv_instance_connect_port (plugin->instance, i, plugin->atomBuffers.back().get());
            }
            else
            {
                // Any other port kind is connected to nothing.
                lilv_instance_connect_port (plugin->instance, i, nullptr);
            }
        }
        for (auto* node : { audioClass, controlClass, atomClass, inputClass })
            lilv_node_free (node);
        // runFor copies into exactly two inputs, so only effects with two inputs and two outputs
        // are accepted.
        if (plugin->audioIn.size() != 2 || plugin->audioOut.size() != 2)
            fail (parts[0] + " is not a stereo effect");

        for (size_t p = 1; p < parts.size(); ++p)
        {
            // The key ends at the last '=', so for "gain=0.5" the key is gain and the value 0.5; a
            // value that is not a number reads as 0.
            const auto eq = parts[p].rfind ('=');
            if (eq == std::string::npos)
                fail ("a setting without a value: " + parts[p]);
            const auto key = parts[p].substr (0, eq);
            const float value = std::strtof (parts[p].c_str() + eq + 1, nullptr);
            // A port symbol wins. Failing that, a key holding ':' is taken as a property URI and
            // mapped for a patch message; anything else ends the program.
            if (auto it = controlBySymbol.find (key); it != controlBySymbol.end())
                plugin->controls[it->second] = value;
            else if (key.find (':') != std::string::npos)
                plugin->patchValues.emplace_back (UridMap::map (&urids, key.c_str()), value);
            else
                fail ("no control port " + key + " on " + parts[0]);
        }
        // Activated only after every port is connected and every control is set.
        lilv_instance_activate (plugin->instance);
        return plugin;
    }

    // Empty input sequences (the first call carries the parameter messages) and
    // output buffers of the full capacity, as a host hands them over every call.
    void prepareAtoms (Plugin& plugin)
    {
        // Mapped on each call; repeated mappings return the same URID.
        const auto sequence = UridMap::map (&urids, LV2_ATOM__Sequence);
        const auto chunk = UridMap::map (&urids, LV2_ATOM__Chunk);
        for (auto port : plugin.atomOuts)
        {
            auto* atom = reinterpret_cast<LV2_Atom*> (plugin.atomBufferOf[port]);
            // The plug-in may have shortened the size on the last call, so each output is reset to
            // a Chunk of the whole capacity minus its header.
            atom->size = atomCapacity - sizeof (LV2_Atom);
            atom->type = chunk;
        }
        for (auto port : plugin.atomIns)
        {
            auto* buffer = plugin.atomBufferOf[port];
            // The first atom input that takes the messages sets the flag, so they go out once and
            // to that port only; every later call and port gets an empty sequence.
            if (! plugin.patchesSent && ! plugin.patchValues.empty())
            {
                LV2_Atom_Forge forge;
                lv2_atom_forge_init (&forge, &map);
                // The forge writes straight into the buffer connected to the port.
                lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (buffer), atomCapacity);
                LV2_Atom_Forge_Frame sequenceFrame;
                // Unit 0 with frame time 0: every message is due at the block's first sample.
                lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
                for (auto [property, value] : plugin.patchValues)
                {
                    LV2_Atom_Forge_Frame frame;
                    lv2_atom_forge_frame_time (&forge, 0);
                    lv2_atom_forge_object (&forge, &frame, 0, UridMap::map (&urids, LV2_PATCH__Set));
                    lv2_atom_forge_key (&forge, UridMap::map (&urids, LV2_PATCH__property));
                    lv2_atom_forge_urid (&forge, property);
                    lv2_atom_forge_key (&forge, UridMap::map (&urids, LV2_PATCH__value));
                    lv2_atom_forge_float (&forge, value);
                    lv2_atom_forge_pop (&forge, &frame);
                }
                lv2_atom_forge_pop (&forge, &sequenceFrame);
                plugin.patchesSent = true;
                // Skips the emptying below, which would overwrite the forged sequence.
                continue;
            }
            auto* seq = reinterpret_cast<LV2_Atom_Sequence*> (buffer);
            // An empty sequence: the atom's size covers only the body header (unit and pad).
            seq->atom.size = sizeof (LV2_Atom_Sequence_Body);
            seq->atom.type = sequence;
            seq->body.unit = 0;
            seq->body.pad = 0;
        }
    }
};

std::vector<int> parseBlocks (const std::string& text)
{
    std::vector<int> blocks;
    std::stringstream in (text);
    for (std::string part; std::getline (in, part, ',');)
    {
        // atoi gives 0 for text that is not a number, so such a size fails the range test.
        const int b = std::atoi (part.c_str());
        if (b < 1 || b > maxBlock)
            fail ("block sizes are 1 to 4096: " + part);
        blocks.push_back (b);
    }
    return blocks;
}

// Runs `seconds` of the source through the plug-in in blocks of `block` samples;
// returns the thread's CPU seconds spent in the run calls (and the atom set-up a
// host does for every call).
double runFor (Host& host, Plugin& plugin, const std::vector<float>& left, const std::vector<float>& right,
               int block, double seconds, bool timed)
{
    // For 4 s this is 192000 samples, or 375 run calls at block 512. The loop stops at the first
    // multiple of block that reaches the total, so a block that does not divide it processes up to
    // block - 1 extra samples.
    const auto total = (size_t) (seconds * sampleRate);
    size_t position = 0;
    double spent = 0;
    const double start = timed ? threadSeconds() : 0;
    for (size_t done = 0; done < total; done += (size_t) block)
    {
        // Wraps to the start when the next block would run past the source. The 480000-sample
        // source at block 512 wraps after 937 blocks, at position 479744, leaving its last 256
        // samples unplayed.
        if (position + (size_t) block > left.size())
            position = 0;
        std::memcpy (plugin.audioIn[0].data(), left.data() + position, sizeof (float) * (size_t) block);
        std::memcpy (plugin.audioIn[1].data(), right.data() + position, sizeof (float) * (size_t) block);
        position += (size_t) block;
        // The atom set-up sits inside the timed span, as part of a host's per-call work.
        host.prepareAtoms (plugin);
        lilv_instance_run (plugin.instance, (uint32_t) block);
    }
    if (timed)
        spent = threadSeconds() - start;
    return spent;
}
} // namespace

int main (int argc, char** argv)
{
    std::vector<int> blocks { 16, 32, 64, 512 };
    int rounds = 5;
    double seconds = 4;
    bool silence = false;
    std::vector<std::string> specs;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Takes the following argument and moves i past it, or ends the program when none is left.
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                fail (arg + " needs a value");
            return argv[++i];
        };
        // Rounds are held to at least one and seconds to at least 0.1. Unknown options starting
        // with -- end the program; any other argument is a plug-in spec.
        if (arg == "--blocks")
            blocks = parseBlocks (next());
        else if (arg == "--rounds")
            rounds = std::max (1, std::atoi (next().c_str()));
        else if (arg == "--seconds")
            seconds = std::max (0.1, std::atof (next().c_str()));
        else if (arg == "--silence")
            silence = true;
        else if (arg.rfind ("--", 0) == 0)
            fail ("unknown option " + arg);
        else
            specs.push_back (arg);
    }
    if (specs.empty())
        fail ("name at least one plug-in URI");

    Host host;
    // Ten seconds per channel, with a different seed for each.
    const auto left = pinkNoise ((size_t) sampleRate * 10, 1), right = pinkNoise ((size_t) sampleRate * 10, 2);
    // The same length as the noise, so silent runs wrap at the same points.
    const std::vector<float> quiet (left.size(), 0.0f);
    const auto& sourceL = silence ? quiet : left;
    const auto& sourceR = silence ? quiet : right;

    std::vector<std::unique_ptr<Plugin>> plugins;
    for (auto& spec : specs)
        plugins.push_back (host.load (spec));
    std::printf ("block");
    for (auto& plugin : plugins)
        std::printf ("\t%s", plugin->label.c_str());
    for (size_t p = 1; p < plugins.size(); ++p)
        std::printf ("\tratio %zu", p + 1);
    std::printf ("\n");

    for (const int block : blocks)
    {
        // A fresh warm-up at each size: ten seconds of sound, so that every glide
        // has arrived and every tail rung out, then the material itself.
        for (auto& plugin : plugins)
        {
            runFor (host, *plugin, left, right, block, 10.0, false);
            runFor (host, *plugin, sourceL, sourceR, block, silence ? 12.0 : 0.5, false);
            // Each block size keeps its own best.
            plugin->best = 0;
        }
        for (int round = 0; round < rounds; ++round)
            for (auto& plugin : plugins)
            {
                const double spent = runFor (host, *plugin, sourceL, sourceR, block, seconds, true);
                // Seconds of audio per CPU second: 4 s processed in 0.02 s gives 200. The 1e-9
                // floor keeps a zero reading from dividing by zero.
                plugin->best = std::max (plugin->best, seconds / std::max (spent, 1e-9));
            }
        std::printf ("%d", block);
        for (auto& plugin : plugins)
            std::printf ("\t%.0f", plugin->best);
        for (size_t p = 1; p < plugins.size(); ++p)
            std::printf ("\t%.2f", plugins[0]->best / plugins[p]->best);
        std::printf ("\n");
        // Each row appears as soon as its block size is done.
        std::fflush (stdout);
    }
    return 0;
}
