#pragma once

#include "platform/base/Bytes.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/xr/Key.h"
#include "tools/drawing/whiteboard/HitDataPoint.h"

namespace atrium::audio {
class AudioListener;
}

// Scripts of the test scenes: they stand in the developer hall, and in no location.
namespace atrium::room_tools {

/// Joins one of three test rooms, or makes it; M makes this client the master.
class PhotonTestConnect : public scene::Component {
public:
    enum class TestRooms { RoomA, RoomB, RoomC };
    TestRooms testRoom = TestRooms::RoomA;

    static std::string RoomName(TestRooms room);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(testRoom); }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void _onConnectedToMaster();
    void _onJoinedRoom() { Log::Info("Joined room"); }
    void _onJoinFailed(int code, const std::string& message);
    bool _tried = false;
};

/// Writes a list of whiteboard points into one buffer fifty times a second, to see what that costs.
class ByteArrayTest : public scene::Component {
public:
    std::vector<drawing::HitDataPoint> list;
    /// Reused from write to write.
    Bytes stream;

    /// The points' images, one after another; with `compress`, that as GZip.
    static Bytes ToArray(std::span<const drawing::HitDataPoint> points, Bytes& stream, bool compress);
    int Writes() const { return _writes; }

private:
    void OnStart() override;
    Task<> _writeEvery();
    int _writes = 0;
};

/// Turns a camera with a phone's gyroscope. Here the headset's own turning stands in for the gyroscope.
class FlyCam : public scene::Component {
public:
    float initialYAngle = 0, appliedGyroYAngle = 0, calibrationYAngle = 0;

    /// The current view becomes the starting direction.
    void CalibrateYAngle() { calibrationYAngle = appliedGyroYAngle - initialYAngle; }

private:
    void OnStart() override;
    void OnUpdate() override;
    static Quat _attitude();
};

/// Stands in for the headset vendor's avatar driver: its presence lets the spawner begin.
class AvatarDriverStandIn : public scene::Component {};

/// Fills a grid with avatars once an avatar driver is there.
class Spawner : public scene::Component {
public:
    Vec2 grid{5, 5};
    float spacing = 0.5f;
    /// A template's name.
    std::string avatarPrefab;

    int Spawned() const { return _spawned; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(grid, spacing, avatarPrefab); }

private:
    void OnStart() override { Run(_spawn()); }
    Task<> _spawn();
    int _spawned = 0;
};

/// A test component that does nothing.
class TestSrcipt : public scene::Component {
public:
    Ref<graphics::TextRenderer> textbox;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(textbox); }
};

/// The set-up of recording cameras with their hot keys. Nothing reads it, so it keeps no state of its own.
class RecordingCameras : public scene::Component {
public:
    struct CameraItem {
        std::string Name;
        Ref<graphics::Camera> Camera;
        std::vector<xr::Key> Hotkey{xr::Key::LeftControl};
        bool IsPressed = false;
        Ref<audio::AudioListener> Listener;
    };
    scene::LayerMask cullingMask = scene::kAllLayers;
    std::vector<CameraItem> cameras;
    std::vector<Ref<scene::Node>> helpLabels;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(cullingMask, helpLabels); }

private:
    // The recorder's own state, which no code of this build reads.
    Ref<graphics::Camera> _captureCamera;
    Ref<audio::AudioListener> _previousListener;
    [[maybe_unused]] int _keyCount = 0;
};

/// Removes its node at creation: the place of an asset panel that is not there.
class AssetPanelPlaceholder : public scene::Component {
private:
    void OnCreate() override { GetNode().Destroy(); }
};

void RegisterDeveloperScripts();

}  // namespace atrium::room_tools
