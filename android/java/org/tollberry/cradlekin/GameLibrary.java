package org.tollberry.cradlekin;

import java.nio.ByteBuffer;

/**
 * The game library's native surface: what a host activity calls to run the game. Every method
 * is called from the one thread that runs the game (the activity's game thread), never from two.
 *
 * <p>Points are surface pixels with the origin top left, as touch events give them; key codes are
 * the platform's (back 4, delete 67, escape 111). When the game ends (its exit dialog's "yes"),
 * the library writes the settings file, calls {@code finish()} on the activity given to {@link
 * #create} once, and ends the process with {@code System.exit(0)}.
 */
public final class GameLibrary {
    static {
        System.loadLibrary("cradlekin");
    }

    private GameLibrary() {}

    /**
     * Starts the game on a surface of width x height pixels: asks for its surface format, then
     * runs its launch. A later call (a new activity in the same process) takes the new surface
     * and activity and leaves the game where it was.
     *
     * @param activity receives {@code finish()} when the game ends
     * @param assetFolder the packaged assets, unpacked as files
     * @param writableFolder downloads and the dress-up photo
     * @param settingsFolder the settings file "cradlekin-settings.xml", in shared-preferences form
     * @return false when the surface has no size or the game could not launch
     */
    public static native boolean create(
            Object activity,
            int width,
            int height,
            String assetFolder,
            String writableFolder,
            String settingsFolder);

    /** One fixed step of 1/30 s; true when it ran, so a new frame is ready. */
    public static native boolean step();

    /**
     * The current frame into a direct buffer of at least width * height * 4 bytes: RGBA, 8 bits
     * a channel, rows top to bottom. False when the buffer does not fit or no frame exists.
     */
    public static native boolean frame(ByteBuffer rgba);

    public static native void touchDown(int id, float x, float y);

    public static native void touchMove(int id, float x, float y);

    public static native void touchUp(int id, float x, float y);

    public static native void touchCancel(int id, float x, float y);

    /** A key let go, in the platform's key code. */
    public static native void keyUp(int keyCode);

    /** The app goes to the background: the game's frame loop stops until {@link #resume}. */
    public static native void pause();

    public static native void resume();
}
