#pragma once

#include <memory>

#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/VirtualDisplay.h"

namespace atrium::test {

using Seconds = std::chrono::duration<double>;

/// The built server with the demo site, as a real process on real sockets. Its ports stay the same across restarts.
class RealServer {
public:
    RealServer();

    void Start();
    /// As a crash would.
    void Kill() { _process.reset(); }
    const Path& SettingsFile() const { return _settings; }

private:
    TemporaryFolder _data;
    Path _settings;
    int _port = 0;
    std::unique_ptr<Process> _process;
};

/// The built app on a display of its own, driven by real mouse and key events.
class RealApp {
public:
    RealApp(const RealServer& server, const Path& profiles, std::string profile);

    /// Each start begins a new log; the earlier ones are kept for `Errors`.
    void Start();
    void Kill();
    bool IsRunning() const { return _process && _process->IsRunning(); }

    /// Waits for a log line that contains the text and comes after the last one awaited, and gives it whole.
    std::string Await(std::string_view text, Seconds limit = std::chrono::minutes(4));
    /// Whether the log of this start has the text.
    bool Has(std::string_view text) const { return _output().find(text) != std::string::npos; }
    /// Lines of errors, exceptions and the sanitizers' reports, since the first start.
    std::vector<std::string> Errors() const;

    /// How long its frames took of late, by the rate that it logs now and then.
    Seconds FrameTime() const;
    /// Holds a key down for that long, or for a few frames if they are slower: a walk goes so far.
    void Hold(const std::string& key, Seconds duration);
    /// Puts the mouse there, and clicks.
    void Press(Vec2 pixel, int button = 1);
    /// Waits until the box looks the same in two pictures in a row, and gives the last.
    Picture AwaitStill(Vec2 from, Vec2 to, Seconds limit = std::chrono::seconds(120));

    VirtualDisplay display;

private:
    std::string _output() const { return _process ? _process->Output() : ""; }

    const RealServer& _server;
    Path _profiles;
    std::string _profile;
    std::unique_ptr<Process> _process;
    std::string _earlier;
    size_t _seen = 0;
};

/// Does each thing with the mouse and the keys on a real app and on its twin alike, so that the twin stays where the
/// real app is, and keeps telling where things are on the real screen.
class BothHands {
public:
    BothHands(RealApp& app, Simulation& sim, Client& twin) : _app(app), _sim(sim), _twin(twin) {}

    /// Of the node on the twin's screen.
    Vec2 PixelOf(std::string_view path);
    void MoveMouse(Vec2 pixel);
    /// 1 is the left button, 3 the right one.
    void PressButton(int button);
    void ReleaseButton(int button);
    /// Moves there and clicks.
    void Press(Vec2 pixel, int button = 1);
    void Wheel(int notches);
    /// "ctrl" or a letter.
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Tap(const std::string& key);
    /// Gives both a moment.
    void Wait(Seconds seconds);

private:
    RealApp& _app;
    Simulation& _sim;
    Client& _twin;
};

/// A client of the simulation on a desktop of the real one's size. Where it stands as the real app does, it tells
/// where things are on the real screen.
Client& LaunchTwin(Simulation& sim, const std::string& profile);
/// Clicks there on the twin's screen, as `BothHands` does on both.
void ClickOnTwin(Simulation& sim, Client& twin, Vec2 pixel);
/// Where a node's middle is on the screen of the current app.
Vec2 PixelOf(const scene::Node& node);
/// The corners of the box on the screen around the colliders at and below a node.
std::pair<Vec2, Vec2> ScreenBox(const scene::Node& node);

}  // namespace atrium::test
