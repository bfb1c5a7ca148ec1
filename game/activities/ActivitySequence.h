#pragma once
// The one table of the activity order: numbers 1 to 6 and their scenes.
namespace engine {
class Scene;
}

// Whether activity `number` exists in this build.
bool hasActivityScene(int number);
// A new scene for activity `number`, or nullptr (with a log line) when there is none.
engine::Scene* createActivityScene(int number);
