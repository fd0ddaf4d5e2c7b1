#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/base/Value.h"

namespace atrium::test {

class Client;

namespace soak {

/// What one client has of the studio's work tools: lines, notes, the wall screen, timers and things that snap.
struct Work {
    struct Line {
        int points = 0;
        Vec3 start;
    };
    struct Note {
        /// What its faces show, and the text that it keeps.
        std::string text, kept;
        int colour = 0;
        Vec3 position;
    };
    struct Screen {
        std::string media, state;
        bool playing = false;
        float time = 0, duration = 0;
        /// Still loading, seeking or putting itself in step with the room, not yet to be compared: what it does.
        std::string busy;
    };
    struct Timer {
        int state = 0;
        float shows = 0;
    };
    struct Snap {
        bool snapped = false;
        Vec3 position;
        /// What it is snapped to, for a report.
        std::string target;
    };
    /// By line id.
    std::map<int, Line> lines;
    /// By view id.
    std::map<int, Note> notes;
    Screen screen;
    std::map<int, Timer> timers;
    std::map<int, Snap> snaps;
};

Work WorkOf(const Client& client);

/// How much there is of it, for the steps of a seed.
std::string Summary(const Work& work);

/// How the work of one client differs from that of another, in words.
std::vector<std::string> Differences(const std::string& one, const Work& a, const std::string& other, const Work& b);

/// The ids of the lines, and the texts of the notes, in a room's last answered save.
std::vector<int> SavedLineIds(const Value& saved);
std::vector<std::string> SavedNoteTexts(const Value& saved);

/// What users do with the work tools, through their hands. Each tells what it is about to do first.
using Say = std::function<void(const std::string&)>;
void Draw(Client& user, Random& random, const Say& say);
void Write(Client& user, Random& random, const Say& say);
void WorkTheScreen(Client& user, Random& random, const Say& say);
void WorkTheTimer(Client& user, Random& random, const Say& say);
void Snap(Client& user, Random& random, const Say& say);

/// Lets go of the pen's trigger, after a step that broke off.
void PutDown(Client& user);

/// Stands where the wall screen is in view, as everybody does once things settle to watch it.
void Watch(Client& user);
/// Watches the wall screen from where it is seen: one whose view something hides, as a shape left floating before the
/// usual spot, steps round it or closer. False if no spot shows it.
bool WatchUntilSeen(Client& user);

}  // namespace soak
}  // namespace atrium::test
