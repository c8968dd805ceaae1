// SPDX-License-Identifier: MIT
// The floor below any toolkit: one window of the same title and size, one
// line of text in a core X font, closed through WM_DELETE_WINDOW.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char kTitle[] = "Kavrilent-Doverarar (V1.0)";
const char kText[] = "Kavrilent-Doverarar";
constexpr uint16_t kWidth = 751;
constexpr uint16_t kHeight = 563;

// Only queues the request and returns a cookie, so several lookups can share one round trip;
// atomOf collects each reply later. The 0 asks the server to create the atom if it does not exist
// yet.
xcb_intern_atom_cookie_t intern(xcb_connection_t* c, const char* name)
{
    return xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
}

// Blocks until the reply for this cookie is in. A failed request gives a null reply and so
// XCB_ATOM_NONE; the caller owns the reply, and free accepts null.
xcb_atom_t atomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

int main()
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even when it fails, so the error state has to be
    // asked for.
    if (xcb_connection_has_error(c))
        return EXIT_FAILURE;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The display name selects the screen: for ":0.1" screenNumber is 1 and the iterator advances
    // once.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;

    // All requests first, replies after: one round trip for the atoms.
    const auto protocolsCookie = intern(c, "WM_PROTOCOLS");
    const auto deleteCookie = intern(c, "WM_DELETE_WINDOW");
    const auto netNameCookie = intern(c, "_NET_WM_NAME");
    const auto utf8Cookie = intern(c, "UTF8_STRING");

    // No background: the server paints nothing, so the first damage is ours.
    const xcb_window_t window = xcb_generate_id(c);
    // The server reads the values in ascending order of their mask bits, so the back pixmap must
    // precede the event mask.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                      values);

    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, uint16_t(std::strlen("fixed")), "fixed");
    const xcb_gcontext_t textGc = xcb_generate_id(c);
    const uint32_t textValues[] = {screen->black_pixel, screen->white_pixel, font};
    xcb_create_gc(c, textGc, window, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, textValues);
    const xcb_gcontext_t fillGc = xcb_generate_id(c);
    const uint32_t fillValues[] = {screen->white_pixel};
    xcb_create_gc(c, fillGc, window, XCB_GC_FOREGROUND, fillValues);

    const xcb_atom_t protocols = atomOf(c, protocolsCookie);
    const xcb_atom_t deleteWindow = atomOf(c, deleteCookie);
    const xcb_atom_t netName = atomOf(c, netNameCookie);
    const xcb_atom_t utf8 = atomOf(c, utf8Cookie);

    const auto titleLength = uint32_t(std::strlen(kTitle));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, titleLength, kTitle);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netName, utf8, 8, titleLength, kTitle);
    // Announcing the protocol makes the window manager send a message on close, which the event
    // loop waits for, instead of cutting the connection.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    // WM_NORMAL_HINTS: the size the program asks for, as minimum and maximum too.
    uint32_t hints[18] = {};
    // Bits 3, 4 and 5 (together 56) mark the three size pairs below as valid. Equal minimum and
    // maximum ask for a window that cannot be resized.
    hints[0] = (1u << 3) | (1u << 4) | (1u << 5);
    hints[3] = hints[5] = hints[7] = kWidth;
    hints[4] = hints[6] = hints[8] = kHeight;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    // Mapped after the properties are set, so the window manager finds them when it takes the
    // window over.
    xcb_map_window(c, window);
    xcb_flush(c);

    // Stays a failure unless the close message arrives; a lost connection ends the loop with a
    // null event.
    int result = EXIT_FAILURE;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        // The top bit marks events sent by another client: a client message then arrives as 161,
        // and masking restores 33.
        const uint8_t type = event->response_type & 0x7f;
        bool done = false;
        // count is the number of expose events still to follow, so a series is painted once, at
        // its last event.
        if (type == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(event)->count == 0) {
            const xcb_rectangle_t all = {0, 0, kWidth, kHeight};
            xcb_poly_fill_rectangle(c, window, fillGc, 1, &all);
            xcb_image_text_8(c, uint8_t(std::strlen(kText)), window, textGc, 8, 20, kText);
            xcb_flush(c);
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                result = EXIT_SUCCESS;
                done = true;
            }
        }
        std::free(event);
        if (done)
            break;
    }
    xcb_disconnect(c);
    return result;
}
