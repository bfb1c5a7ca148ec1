#pragma once
// The first scene of every run of the host and of harness.launch(launchGame):
// the game, started through its application object. The engine's demo stays
// reachable with launchDemo (the host's --demo).
namespace harness {

class Harness;

// Hands the host's address overrides to the game, then runs the game's
// launch hook on a fresh application object.
void launchGame();
void launchDemo();
// The harness's background() / foreground() reach the game's hooks.
void connectLifecycle(Harness& harness);

}  // namespace harness
