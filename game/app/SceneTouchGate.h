#pragma once
// The scene touch gate ("touchState"): whether the running screen is ready
// for the child's input; the sound button asks it. Screens open and close
// it as their animations and voice lines start and end.
//
// A modal screen over them (the exit dialog, the privacy page, the
// grown-up's gate, and any one added later) holds the gate closed for as long as it is shown: an opening
// asked for meanwhile (a tool let go, an ad cover ending, the menu given
// back) waits, and happens when the last modal goes, unless a closing was
// asked for after it. A modal names itself by any address that is its own
// (its node) and says when it is shown and when it is gone; saying either
// twice is harmless.
class SceneTouchGate {
public:
    static void open();
    static void close();
    static void modalShown(const void* modal);
    static void modalGone(const void* modal);
    static bool isHeldByModal();
};
