#pragma once
// The first scene of every run of the host and of harness.launch(launchGame):
// the game, started through its application object. (The engine's demo, the
// host's --demo, is an example of its own: examples/demo.)
namespace harness {

class Harness;

// Runs the launch hook of the game's application object, which the harness
// installed with the host's addresses.
void launchGame();
// The harness's background() / foreground() reach the game's hooks.
void connectLifecycle(Harness& harness);

}  // namespace harness
