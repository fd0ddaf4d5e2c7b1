#pragma once

#include "platform/audio/Speakers.h"
#include "platform/graphics/Image.h"
#include "platform/scene/Scenes.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/LogWatch.h"

namespace atrium::test {

class Simulation;

struct ClientOptions {
    std::vector<std::string> arguments;
    /// Texts, over the settings that point the app at the simulation's servers.
    Value::Map settings;
    std::vector<std::pair<std::string, std::string>> environment;
    /// The first scene, in place of the start-up scene.
    std::string scene;
    OperatingSystem system = OperatingSystem::Linux;
    bool isDebugBuild = false;
    /// For a device whose clock is wrong.
    std::shared_ptr<IClock> clock;
    /// What `realVideos` is unless a test says: the tour sets it, so that its pictures show the screens' posters and
    /// frames.
    static inline bool realVideosByDefault = false;
    /// Decodes videos for real, for a journey that looks at what they show. Otherwise `video::StandInDecoders` open
    /// them: the same frames and times from reading their index alone.
    bool realVideos = realVideosByDefault;
    /// Draws pages in the system's browser, for a journey that looks at what a real one shows. Otherwise
    /// `browser::StandInBrowser` fetches them from the simulation's servers and draws what our own pages hold.
    bool realBrowser = false;
    /// Runs jobs on worker threads, as the app does, for a bench that counts the main thread's time alone. Otherwise
    /// they run on the main thread in the order they were scheduled, which keeps a test's steps the same every run.
    bool workerThreads = false;
    /// Measures the work that keeps within a share of a frame by counting, a millisecond each time it is looked at,
    /// rather than by the processor's clock: the same steps on a busy machine as on a quiet one, for a soak whose
    /// verdict must not depend on the machine. A bench that counts the main thread's time leaves it off.
    bool countedWork = false;
    /// Runs in the new app before anything of Atrium's: the place to provide another headset or a microphone.
    std::function<void()> prepare;
    /// Parts of the exceptions that it may log without failing the test; "" allows all.
    std::vector<std::string> expectedExceptions;
};

/// The part of a client that has to be there before its puppet.
class ClientApp {
public:
    LogWatch log;
    /// Its place on the network, with all its requests. Delay it, or cut it off, here.
    Device* device;

protected:
    ClientApp(VirtualNetwork& network, const std::string& profile, AppOptions appOptions, const ClientOptions& options);

    std::unique_ptr<App> _instance;
};

/// One whole app in a `Simulation`, and the person who uses it. Each call makes this app the current one, so that the
/// test may go on to read its statics: `host.Use(); SessionManager::...`.
class Client : public ClientApp, public Puppet {
public:
    Client(Simulation& simulation, std::string profile, AppOptions appOptions, const ClientOptions& options);

    const std::string& Profile() const { return _profile; }
    /// Throws once the client was killed.
    App& Use() const;
    /// Runs a function as this app: `host.Ask([] { return relay::Client::Current().IsMaster(); })`.
    auto Ask(auto function) const {
        Use();
        return function();
    }

    template <class T>
    Ref<T> Find(scene::Search search = scene::Search::Active) const {
        return Ask([&] { return scene::FindFirst<T>(search); });
    }
    template <class T>
    std::vector<Ref<T>> FindAll(scene::Search search = scene::Search::Active) const {
        return Ask([&] { return scene::FindAll<T>(search); });
    }
    Ref<scene::Node> FindNode(std::string_view path, scene::Search search = scene::Search::Active) const;
    /// An active node that must be there.
    scene::Node& At(std::string_view path) const;

    using Puppet::Poke;
    void Poke(std::string_view path) { Poke(At(path)); }
    /// Walks up to a workspace's tile in the listing, and presses it.
    void PokeTile(std::string_view workspaceTitle);

    /// Whether an enabled text on an active node contains this.
    bool Shows(std::string_view text) const;
    /// The requests whose method and address, "POST http://atrium.test/app/auth", contain a text.
    std::vector<net::Request> Requests(std::string_view part) const;
    /// The names of the clips that it has started to play, in order.
    std::vector<std::string> sounds;
    /// Plugs in speakers that keep what they play.
    audio::LoopbackSpeakers& Listen();

    graphics::Image Screenshot(int width = 1280, int height = 720) const;
    void Screenshot(const Path& png) const;

    /// While set, its main thread stands still; its link to the relay stays up.
    bool frozen = false;
    /// The processor time that its main thread spent in its last frame, in seconds.
    double lastFrameSeconds = 0;
    /// Ends it without a last word to anyone.
    void Kill();
    bool IsRunning() const { return _instance && !_instance->HasQuit(); }

private:
    friend class Simulation;

    void _step();

    std::string _profile;
};

}  // namespace atrium::test
