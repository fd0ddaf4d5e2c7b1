/*
 * Runs an X server as a child process and works it from outside: input goes through short-lived
 * xdotool processes, while pictures come over an Xlib connection that is opened once and kept. The
 * constructor blocks until the server has printed its display number and a connection succeeds, so
 * the other methods can rely on both. Pictures are plain RGB bytes compared box by box, which lets
 * a test wait for what the screen shows rather than for a fixed time. A server, connection or tool
 * that fails ends in a `std::runtime_error`.
 */
#include "tests/journeys/desktop/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/base/Text.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

::Display* Connection(void* connection) {
    return static_cast<::Display*>(connection);
}

}  // namespace

// The box takes in `from` and leaves out `to`, after both are cut to whole pixels: (10.7, 5) to
// (12, 6) covers pixels 10 and 11 of row 5. One offset indexes both pictures, so they must have
// the same size.
Picture::Change Picture::ChangeFrom(const Picture& other, Vec2 from, Vec2 to, int tolerance) const {
    Change change;
    int count = 0, changed = 0;
    Vec2 sum;
    for (int y = std::max(0, int(from.y)); y < std::min(height, int(to.y)); ++y) {
        for (int x = std::max(0, int(from.x)); x < std::min(width, int(to.x)); ++x) {
            size_t at = 3 * (size_t(y) * width + x);
            bool differs = false;
            for (size_t channel = 0; channel < 3; ++channel)
                differs = differs || std::abs(int(rgb[at + channel]) - int(other.rgb[at + channel])) > tolerance;
            ++count;
            if (!differs) continue;
            // The first changed pixel sets both corners; without that, the box would also stretch
            // to whatever the corners held at the start.
            if (changed++ == 0) change.least = change.most = Vec2(x, y);
            change.least = glm::min(change.least, Vec2(x, y));
            change.most = glm::max(change.most, Vec2(x, y));
            sum += Vec2(x, y);
        }
    }
    // An empty box keeps a share of 0. The middle and the corners mean something only when the
    // share is above 0.
    if (count > 0) change.share = float(changed) / float(count);
    if (changed > 0) change.middle = sum / float(changed);
    return change;
}

// Averages over channels, not pixels: a box of one pixel that is 30 off in red alone gives 30 / 3
// = 10. There is no tolerance here, so faint noise counts too. Both pictures must have the same
// size.
float Picture::DistanceTo(const Picture& other, Vec2 from, Vec2 to) const {
    double sum = 0;
    size_t count = 0;
    for (int y = std::max(0, int(from.y)); y < std::min(height, int(to.y)); ++y) {
        for (int x = std::max(0, int(from.x)); x < std::min(width, int(to.x)); ++x) {
            size_t at = 3 * (size_t(y) * width + x);
            for (size_t channel = 0; channel < 3; ++channel, ++count)
                sum += std::abs(int(rgb[at + channel]) - int(other.rgb[at + channel]));
        }
    }
    return count > 0 ? float(sum / double(count)) : 0;
}

void Picture::Write(const Path& file) const {
    std::ofstream out(file, std::ios::binary);
    out << fmt::format("P6\n{} {}\n255\n", width, height);
    out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}

// `-displayfd 1` has the server pick a free display and print its number to its standard output,
// so several displays can run side by side.
VirtualDisplay::VirtualDisplay(int width, int height)
    : _server({"Xvfb", "-displayfd", "1", "-screen", "0", fmt::format("{}x{}x24", width, height), "-nolisten", "tcp"}) {
    // It writes the number of the display that it found free as a line of its own, among its warnings.
    for (auto end = std::chrono::steady_clock::now() + 20s; _name.empty(); std::this_thread::sleep_for(20ms)) {
        // Only a line made wholly of digits counts: "99" becomes ":99". The test for an empty line
        // is needed because `all_of` holds for one, which would give the name ":".
        for (const std::string& line : Split(_server.Output(), "\n")) {
            if (!line.empty() && std::ranges::all_of(line, [](char c) { return std::isdigit(c); })) _name = ":" + line;
        }
        // A server that has exited ends the wait at once instead of after the full 20 seconds.
        if (_name.empty() && (!_server.IsRunning() || std::chrono::steady_clock::now() > end))
            throw std::runtime_error("Xvfb did not start: " + _server.Output());
    }
    for (auto end = std::chrono::steady_clock::now() + 10s; !_connection; std::this_thread::sleep_for(50ms)) {
        _connection = XOpenDisplay(_name.c_str());
        if (!_connection && std::chrono::steady_clock::now() > end)
            throw std::runtime_error("Cannot reach the display " + _name);
    }
}

// The body runs before the members are destroyed, so the connection closes ahead of `_server`. The
// other way round, Xlib would meet a broken connection, which by default ends the whole process.
VirtualDisplay::~VirtualDisplay() {
    if (_connection) XCloseDisplay(Connection(_connection));
}

void VirtualDisplay::MoveMouse(Vec2 pixel) {
    _do({"mousemove", std::to_string(int(std::round(pixel.x))), std::to_string(int(std::round(pixel.y)))});
}

void VirtualDisplay::MoveMouseBy(Vec2 pixels) {
    // "--" lets a step to the left or up through as a number.
    _do({"mousemove_relative", "--", std::to_string(int(std::round(pixels.x))),
         std::to_string(int(std::round(pixels.y)))});
}

void VirtualDisplay::Click(int button) {
    PressButton(button);
    // A frame or two must see it down, even at a few frames a second.
    std::this_thread::sleep_for(300ms);
    ReleaseButton(button);
}

void VirtualDisplay::PressButton(int button) {
    _do({"mousedown", std::to_string(button)});
}

void VirtualDisplay::ReleaseButton(int button) {
    _do({"mouseup", std::to_string(button)});
}

// The sign picks the button and the size the count: -3 clicks button 5 three times.
void VirtualDisplay::Wheel(int notches) {
    _do({"click", "--repeat", std::to_string(std::abs(notches)), "--delay", "60", notches > 0 ? "4" : "5"});
}

void VirtualDisplay::KeyDown(const std::string& key) {
    _do({"keydown", key});
}

void VirtualDisplay::KeyUp(const std::string& key) {
    _do({"keyup", key});
}

void VirtualDisplay::Tap(const std::string& key) {
    Hold(key, 300ms);
}

// Blocks the caller. `KeyDown` returns after xdotool has finished, so the key is down for at least
// the duration, plus what starting the second xdotool takes.
void VirtualDisplay::Hold(const std::string& key, std::chrono::duration<double> duration) {
    KeyDown(key);
    std::this_thread::sleep_for(duration);
    KeyUp(key);
}

Picture VirtualDisplay::Shot() const {
    ::Display* display = Connection(_connection);
    // The root window spans the screen, so the picture holds whatever windows are showing on it.
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("Cannot read the display " + _name);
    Picture picture{attributes.width, attributes.height, {}};
    picture.rgb.resize(size_t(picture.width) * picture.height * 3);
    uint8_t* to = picture.rgb.data();
    // Xvfb keeps a depth of 24 as four bytes a pixel, blue first: those are read as they lie, which is many times
    // quicker than a call for each pixel. Any other layout goes pixel by pixel.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
        image->green_mask == 0xff00 && image->blue_mask == 0xff) {
        for (int y = 0; y < picture.height; ++y) {
            // Each row starts from `bytes_per_line`, since rows may be padded beyond four bytes a
            // pixel.
            const auto* from = reinterpret_cast<const uint8_t*>(image->data) + ptrdiff_t(y) * image->bytes_per_line;
            for (int x = 0; x < picture.width; ++x, from += 4, to += 3) {
                to[0] = from[2], to[1] = from[1], to[2] = from[0];
            }
        }
    } else {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x, to += 3) {
                const unsigned long pixel = XGetPixel(image, x, y);
                // The shifts go with masks at bits 16, 8 and 0: 0x1e140a gives 30, 20, 10.
                to[0] = uint8_t((pixel & image->red_mask) >> 16);
                to[1] = uint8_t((pixel & image->green_mask) >> 8);
                to[2] = uint8_t(pixel & image->blue_mask);
            }
        }
    }
    XDestroyImage(image);
    return picture;
}

// Running out of time does not throw: the caller gets a picture that did not pass and has to check
// it. Even a limit of zero takes one picture.
Picture VirtualDisplay::AwaitShot(const std::function<bool(const Picture&)>& passes,
                                  std::chrono::duration<double> limit) const {
    for (auto end = std::chrono::steady_clock::now() + limit;; std::this_thread::sleep_for(200ms)) {
        Picture picture = Shot();
        if (passes(picture)) return picture;
        if (std::chrono::steady_clock::now() < end) continue;
        // For whoever looks into the failure.
        if (const char* folder = std::getenv("ATRIUM_TEST_PICTURES"))
            picture.Write(Path(folder) / fmt::format("display{}-{}.ppm", _name.substr(1), ++_failures));
        return picture;
    }
}

// Waits for the tool to exit before returning, so that events are sent in the order of the calls.
void VirtualDisplay::_do(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    Process tool(std::move(arguments), {"DISPLAY=" + _name});
    if (tool.Wait() != 0) throw std::runtime_error("xdotool failed: " + tool.Output());
}

}  // namespace atrium::test
