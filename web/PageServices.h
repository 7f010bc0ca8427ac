// What only the page can do, written in JavaScript (page_services.js) and
// linked in as an Emscripten library.
#pragma once

#include <cstdint>

extern "C" {
void web_set_caption(const char* Caption);
// Shows [X, X + W) x [Y, Y + H) of an RGBA picture Width x Height on the drawing area.
void web_blit(const uint8_t* Bytes, int32_t Width, int32_t Height, int32_t X, int32_t Y, int32_t W, int32_t H);
int32_t web_track_bar_position();
void web_confine_pointer(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
void web_free_pointer();
void web_hold_mouse_capture(int32_t Hold);
void web_show_error_box(const char* Title, const char* Text);
void web_describe_picture(const char* Description);
// The page's window font at Height device pixels: its ascent plus descent.
int32_t web_measure_font(int32_t Height);
// The browser's lower case of Length bytes of UTF-8, in memory from malloc.
char* web_lower_case(const char* Text, int32_t Length);
}
