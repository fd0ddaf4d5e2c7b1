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
    void Kill();
    const Path& SettingsFile() const { return _settings; }
    /// All that it printed, since the first start.
    std::string Output() const { return _earlier + (_process ? _process->Output() : ""); }

private:
    TemporaryFolder _data;
    Path _settings;
    int _port = 0;
    std::unique_ptr<Process> _process;
    std::string _earlier;
};

/// The lines of errors, exceptions and the sanitizers' reports in a log.
std::vector<std::string> ErrorsIn(const std::string& log);

/// The built app on a display of its own, driven by real mouse and key events.
class RealApp {
public:
    RealApp(const RealServer& server, const Path& profiles, std::string profile);

    /// Each start begins a new log; the earlier ones are kept for `Errors`.
    void Start();
    void Kill();
    bool IsRunning() const { return _process && _process->IsRunning(); }
    const std::string& Profile() const { return _profile; }

    /// Waits for a log line that contains the text and comes after the last one awaited, and gives it whole.
    std::string Await(std::string_view text, Seconds limit = std::chrono::minutes(4));
    /// Whether the log of this start has the text.
    bool Has(std::string_view text) const { return _output().find(text) != std::string::npos; }
    /// Whether the text comes after the last line that has the mark, or the mark is not there at all.
    bool HasAfterLast(std::string_view text, std::string_view mark) const;
    /// Lines of errors, exceptions and the sanitizers' reports, since the first start.
    std::vector<std::string> Errors() const { return ErrorsIn(Output()); }
    /// All that it printed, since the first start.
    std::string Output() const { return _earlier + _output(); }
    /// How many times it printed the text, since the first start.
    size_t TimesSaid(std::string_view text) const;

    /// How long its frames took of late, by the rate that it logs now and then.
    Seconds FrameTime() const;
    /// How long to hold a key that walks to go so far, at the pace of its frames of late. It may be a stride more or
    /// less, since a frame that sees the key walks the whole frame.
    Seconds WalkingTime(float metres) const;
    /// Puts the mouse there, and clicks.
    void Press(Vec2 pixel, int button = 1);
    /// Waits until the box has looked the same for a few of the app's frames, and gives the last picture.
    Picture AwaitStill(Vec2 from, Vec2 to, Seconds limit = std::chrono::seconds(120));
    /// Walks with the key in short steps until the watcher sees what passes in the box, and gives what it saw
    /// change there from `before`. Each step waits until the watcher would have seen it, however slowly the frames
    /// of both come, so that the walk stops soon after it is seen.
    Picture::Change WalkUntil(const std::string& key, RealApp& watcher, const Picture& before, Vec2 from, Vec2 to,
                              const std::function<bool(const Picture::Change&)>& passes);

    VirtualDisplay display;
    /// Given to each start after the profile's: `{"--microphone", file}` has it speak the file over and over.
    std::vector<std::string> arguments;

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
    /// Clicks there, and takes the mouse away at once: the hand pokes what it pressed by itself. For what closes
    /// when nobody touches it for a while.
    void Click(Vec2 pixel, Vec2 away);
    void Wheel(int notches);
    /// Turns the view as a drag with the right button does, by so many pixels of the mouse: right and down on the
    /// screen turn right and down. The mouse must point at nothing that the hand could take.
    void Look(Vec2 pixels);
    /// "ctrl", "shift" or a letter.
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
/// A twin that types its PIN and clicks its way from the listing into the studio, as its user would.
Client& TwinInTheStudio(Simulation& sim, const std::string& profile);
/// Moves the current app's cursor to a pixel of the real screen, as a mouse would: inside a twin's `Ask`.
void MoveCursorTo(Vec2 pixel);
/// Clicks there on the twin's screen, as `BothHands` does on both.
void ClickOnTwin(Simulation& sim, Client& twin, Vec2 pixel);
/// Turns a twin to look at the point, as a drag with the right button does.
void TurnTwinToward(Simulation& sim, Client& twin, Vec3 point);
/// Teleports a twin to a spot of the floor: it looks there, and holds T with the mouse on the spot until the arc
/// lands on it.
void TeleportTwinToward(Simulation& sim, Client& twin, Vec3 spot);
/// Where a node's middle is on the screen of the current app.
Vec2 PixelOf(const scene::Node& node);
/// The corners of the box on the screen around the colliders at and below a node.
std::pair<Vec2, Vec2> ScreenBox(const scene::Node& node);

}  // namespace atrium::test
