#pragma once

#include <stdint.h>

// The LV2 extension's C interface ("http://harrisonconsoles.com/lv2/inlinedisplay"),
// as hosts implement it: the host passes queue_draw as a feature, the plug-in offers
// render as extension data; the image is cairo's premultiplied 32-bit ARGB.
#define FB12_LV2_INLINEDISPLAY_PREFIX "http://harrisonconsoles.com/lv2/inlinedisplay#"
#define FB12_LV2_INLINEDISPLAY__interface FB12_LV2_INLINEDISPLAY_PREFIX "interface"
#define FB12_LV2_INLINEDISPLAY__queue_draw FB12_LV2_INLINEDISPLAY_PREFIX "queue_draw"

extern "C"
{
    typedef struct
    {
        unsigned char* data;
        int width;
        int height;
        int stride;
    } LV2_Inline_Display_Image_Surface;

    typedef struct
    {
        void* handle;
        void (*queue_draw) (void* handle);
    } LV2_Inline_Display;

    typedef struct
    {
        LV2_Inline_Display_Image_Surface* (*render) (void* instance, uint32_t width, uint32_t maxHeight);
    } LV2_Inline_Display_Interface;
}
