#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "tests/stage/Process.h"

namespace atrium::test {

/// What a display shows, row after row of RGB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    /// The share of pixels in the box whose colour differs from the other picture's by more than `tolerance` in
    /// some channel, and their middle.
    struct Change {
        float share = 0;
        Vec2 middle;
        /// The corners of the box around them.
        Vec2 least, most;
    };
    Change ChangeFrom(const Picture& other, Vec2 from, Vec2 to, int tolerance = 24) const;
    /// The mean difference of the channels in the box, from 0 to 255.
    float DistanceTo(const Picture& other, Vec2 from, Vec2 to) const;
    /// For a reader: as a PPM file.
    void Write(const Path& file) const;
};

/// A screen of its own under Xvfb, with a mouse and a keyboard that send real input events.
class VirtualDisplay {
public:
    VirtualDisplay(int width = 1280, int height = 720);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// For DISPLAY.
    const std::string& Name() const { return _name; }

    void MoveMouse(Vec2 pixel);
    /// As a real mouse does: by so many pixels from wherever it is, which is what an app that holds the pointer in its
    /// window (to look around) takes in. A move to a place would not reach it.
    void MoveMouseBy(Vec2 pixels);
    /// 1 is the left button, 3 the right one; 4 and 5 turn the wheel.
    void Click(int button = 1);
    void PressButton(int button);
    void ReleaseButton(int button);
    /// Up is away from the user.
    void Wheel(int notches);
    /// Keys by their X names: "v", "Tab", "ctrl".
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Tap(const std::string& key);
    void Hold(const std::string& key, std::chrono::duration<double> duration);

    Picture Shot() const;
    /// Takes pictures until one passes, or the time runs out; gives the last. That one is also written to the folder
    /// ATRIUM_TEST_PICTURES, when it is set.
    Picture AwaitShot(const std::function<bool(const Picture&)>& passes,
                      std::chrono::duration<double> limit = std::chrono::seconds(120)) const;

private:
    void _do(std::vector<std::string> arguments);

    Process _server;
    std::string _name;
    void* _connection = nullptr;
    mutable int _failures = 0;
};

}  // namespace atrium::test
