#pragma once
// Activity 4: the twins at the playground. Five play stations, always in the
// same order (swing, train, trampoline with two jumps, car, slide); a pulsing
// task button on the board opens the next one, a tap on its object starts
// the ride, and after it the child plays again or is done. Every step is a
// tap; the stations are one table, and one life cycle turns each entry into
// its rows.
#include <string>
#include <vector>

#include "activities/ActivityFrame.h"

class GamePlayScenePlay : public ActivityFrame {
public:
    // One ride of a station: what the child taps, where the hand points at
    // it, the station animation it plays, its looping sound and how long it
    // lasts up to the expression cue.
    struct Ride {
        std::string target;  // below the station's node
        engine::Vec2 hand;
        std::string animation;
        std::string sound;
        double seconds = 0;
    };
    // A twin of a station, and what it does last in each idle round.
    struct Twin {
        std::string node;  // below the station's node
        std::string lastIdle;
    };
    struct Station {
        std::vector<Ride> rides;  // taken in order before the choice
        std::vector<Twin> twins;
        bool againRewinds = true;  // play again rewinds the station timeline and flashes
        bool endsActivity = false;
    };
    static constexpr int kStations = 5;
    static const std::vector<Station>& stations();

    // The steps of station n (1 to 5): its task button, its rides (first,
    // second), play again and done.
    static int buttonStep(int n) { return 10 * n; }
    static int rideStep(int n, int ride = 0) { return 10 * n + 1 + ride; }
    static int againStep(int n) { return 10 * n + 7; }
    static int doneStep(int n) { return 10 * n + 8; }
    // "working2", and the name its timeline is registered under.
    static std::string stationNode(int n) { return "working" + std::to_string(n); }
    static std::string stationTimeline(int n) { return "station" + std::to_string(n); }

    static engine::Scene* createScene();
    static GamePlayScenePlay* create(engine::PhysicsWorld* world);
    GamePlayScenePlay();
    bool init(engine::PhysicsWorld* world) { return initFrame(world); }
    const char* typeName() const override { return "GamePlayScenePlay"; }

protected:
    void buildScene() override;
    Script openingScript() override;
    std::vector<Script> idleScripts() override;
    void beforeEnding() override;

private:
    std::vector<StepRow> rows();
    std::vector<StepRow> stationRows(int n, const Station& station);
};
