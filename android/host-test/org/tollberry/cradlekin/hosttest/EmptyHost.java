package org.tollberry.cradlekin.hosttest;

/** A host activity without any of the methods the game calls. */
public final class EmptyHost {
    private EmptyHost() {}

    /** Same name as a host method but not static: still missing for the bridge. */
    public void showAd(int kind) {}
}
