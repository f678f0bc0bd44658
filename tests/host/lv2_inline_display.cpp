// The built LV2's inline display as an LV2 host meets it (Ardour draws it in the
// mixer strip): the plug-in declares it, takes the host's queue_draw, asks for a
// drawing once its curve is measured, and renders a picture of the curve that
// changes when a program (a factory preset) is chosen.
// usage: lv2_inline_display BUNDLE_FOLDER PLUGIN_URI
#include "Plugin/LV2InlineDisplay.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::vector<std::string> uris;

LV2_URID map (LV2_URID_Map_Handle, const char* uri)
{
    for (size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == uri)
            return (LV2_URID) (i + 1);
    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}

std::atomic<int> drawsAsked { 0 };
void queueDraw (void*) { ++drawsAsked; }

int fail (const std::string& why)
{
    std::printf ("FAIL: %s\n", why.c_str());
    return 1;
}

// Waits up to five seconds for the plug-in to ask for more drawings than before.
bool drawAskedAfter (int before)
{
    for (int i = 0; i < 500 && drawsAsked.load() <= before; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return drawsAsked.load() > before;
}

struct Picture
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    int bright = 0; // pixels of the curve: bright against the dark ground
};

Picture take (const LV2_Inline_Display_Image_Surface* s)
{
    Picture p;
    if (s == nullptr)
        return p;
    p.width = s->width;
    p.height = s->height;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
        {
            uint32_t px;
            std::memcpy (&px, s->data + y * s->stride + 4 * x, 4);
            p.pixels.push_back (px);
            const int r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
            if (std::max ({ r, g, b }) > 140)
                ++p.bright;
        }
    return p;
}

int programToChoose = 0;
LV2_URID programKey = 0, intType = 0;
const void* retrieve (LV2_State_Handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    if (key != programKey)
        return nullptr;
    *size = sizeof (int32_t);
    *type = intType;
    *flags = LV2_STATE_IS_POD;
    return &programToChoose;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
        return fail ("usage: lv2_inline_display BUNDLE_FOLDER PLUGIN_URI");
    const std::string bundle = std::string (argv[1]) + "/FB12 Tesselon.lv2/", uri = argv[2];

    std::ifstream ttl (bundle + "dsp.ttl");
    std::stringstream text;
    text << ttl.rdbuf();
    for (const auto* declared : { "<" FB12_LV2_INLINEDISPLAY__interface ">", "<" FB12_LV2_INLINEDISPLAY__queue_draw ">" })
        if (text.str().find (declared) == std::string::npos)
            return fail (std::string ("dsp.ttl does not declare ") + declared);

    void* library = dlopen ((bundle + "libFB12 Tesselon.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return fail (dlerror());
    const auto descriptorOf = (LV2_Descriptor_Function) dlsym (library, "lv2_descriptor");
    const LV2_Descriptor* d = descriptorOf != nullptr ? descriptorOf (0) : nullptr;
    if (d == nullptr || uri != d->URI)
        return fail ("no descriptor for " + uri);

    LV2_URID_Map mapFeature { nullptr, map };
    int32_t blockLength = 512;
    LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, map (nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (nullptr, LV2_ATOM__Int), &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    LV2_Inline_Display display { nullptr, queueDraw };
    const LV2_Feature mapF { LV2_URID__map, &mapFeature }, optionsF { LV2_OPTIONS__options, options },
        boundedF { LV2_BUF_SIZE__boundedBlockLength, nullptr }, displayF { FB12_LV2_INLINEDISPLAY__queue_draw, &display };
    const LV2_Feature* features[] { &mapF, &optionsF, &boundedF, &displayF, nullptr };

    LV2_Handle instance = d->instantiate (d, 48000.0, bundle.c_str(), features);
    if (instance == nullptr)
        return fail ("the plug-in did not instantiate");
    const auto* inlineDisplay = (const LV2_Inline_Display_Interface*) d->extension_data (FB12_LV2_INLINEDISPLAY__interface);
    if (inlineDisplay == nullptr || inlineDisplay->render == nullptr)
        return fail ("no inline display interface in the extension data");

    // The first render starts the curve's measurement; the plug-in asks again when it is there.
    const int before = drawsAsked.load();
    inlineDisplay->render (instance, 120, 80);
    if (! drawAskedAfter (before))
        return fail ("the plug-in never asked for a drawing after the first render");
    const auto first = take (inlineDisplay->render (instance, 120, 80));
    if (first.width != 120 || first.height < 20 || first.height > 80)
        return fail ("the picture is " + std::to_string (first.width) + " x " + std::to_string (first.height) + ", not 120 wide within 80 high");
    if (first.bright < first.width / 2)
        return fail ("the picture shows no curve (" + std::to_string (first.bright) + " bright pixels)");

    // A factory preset chosen as a program: the plug-in asks again, and the curve moves.
    const auto* state = (const LV2_State_Interface*) d->extension_data (LV2_STATE__interface);
    programKey = map (nullptr, (uri + ":Program").c_str());
    intType = map (nullptr, LV2_ATOM__Int);
    programToChoose = 30; // a factory preset of its own shape
    const int beforeProgram = drawsAsked.load();
    state->restore (instance, retrieve, nullptr, 0, features);
    if (! drawAskedAfter (beforeProgram))
        return fail ("choosing a program did not ask for a drawing");
    std::this_thread::sleep_for (std::chrono::milliseconds (200)); // the newest curve
    const auto second = take (inlineDisplay->render (instance, 120, 80));
    if (second.pixels == first.pixels)
        return fail ("the picture did not change with the program");
    std::printf ("inline display: %d x %d, %d curve pixels; after program %d: %d curve pixels, the picture changed\n", first.width,
                 first.height, first.bright, programToChoose, second.bright);
    d->cleanup (instance);
    std::printf ("PASS\n");
    return 0;
}
