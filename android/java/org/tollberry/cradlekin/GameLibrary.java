package org.tollberry.cradlekin;

import java.nio.ByteBuffer;

/**
 * The game library's native surface: what a host activity calls to run the game.
 *
 * <p>Threads: {@link #create}, {@link #step}, {@link #tick}, the frame calls and {@link
 * #setCaBundle} belong to the activity's game thread. Touches, keys, {@link #pause}/{@link
 * #resume} and the settings calls may come from any thread (the UI thread, typically): they go
 * through one locked queue, in order, and take effect at the start of the game thread's next
 * step or tick. The library calls the host activity's static methods on the game thread.
 *
 * <p>Points are surface pixels with the origin top left, as touch events give them; key codes are
 * the platform's (back 4, delete 67, escape 111). When the game ends (its exit dialog's "yes"),
 * the library writes the settings file, calls {@code finish()} on the activity of the last create
 * that took, once, and ends the process with {@code System.exit(0)}.
 */
public final class GameLibrary {
    static {
        System.loadLibrary("cradlekin");
    }

    private GameLibrary() {}

    /**
     * The certificates https requests are checked against, a PEM bundle file; called before the
     * first create. Without it the platform's own certificate folder is used.
     */
    public static native void setCaBundle(String path);

    /**
     * Starts the game on a surface of width x height pixels: asks for its surface format, then
     * runs its launch. A later call (a new activity in the same process) takes the new surface
     * size and activity and leaves the game where it was. A refused call changes nothing.
     *
     * @param activity receives {@code finish()} when the game ends
     * @param assetFolder the packaged assets unpacked as files, or null (or "") to read every
     *     asset through the activity's static {@code readAsset}
     * @param writableFolder downloads and the dress-up photo
     * @param settingsFolder the settings file "cradlekin-settings.xml", in shared-preferences form
     * @return false when the surface has no size or is larger than any screen, there are no
     *     assets to read, or the game could not launch
     */
    public static native boolean create(
            Object activity,
            int width,
            int height,
            String assetFolder,
            String writableFolder,
            String settingsFolder);

    /** One fixed step of 1/30 s; true when it ran, so a new frame is ready. For tests. */
    public static native boolean step();

    /**
     * As many fixed 1/30 s steps as real time since the last tick asks ({@code System.nanoTime()}):
     * the first tick, and the first after {@link #resume}, runs one; at most 4 a call, the rest
     * of a stall dropped. True when a new frame is ready.
     */
    public static native boolean tick(long nanoTime);

    /** The fixed steps run since the game launched. */
    public static native long stepCount();

    /** The width of the frame {@link #frame} hands over: 960 unless {@link #setFrameSize}. */
    public static native int frameWidth();

    public static native int frameHeight();

    /**
     * Asks for frames of another size (the surface's, for instance); false when it has no size or
     * is larger than any screen. Touch points stay surface pixels.
     */
    public static native boolean setFrameSize(int width, int height);

    /**
     * The current frame into a direct, writable buffer of at least frameWidth * frameHeight * 4
     * bytes: RGBA, 8 bits a channel, rows top to bottom. False when the buffer does not fit, is on
     * the heap or read-only, or no frame exists.
     */
    public static native boolean frame(ByteBuffer rgba);

    public static native void touchDown(int id, float x, float y);

    public static native void touchMove(int id, float x, float y);

    public static native void touchUp(int id, float x, float y);

    public static native void touchCancel(int id, float x, float y);

    /** A key let go, in the platform's key code. */
    public static native void keyUp(int keyCode);

    /** The app goes to the background: the frame loop stops and the sound holds. */
    public static native void pause();

    public static native void resume();

    /** The host writes a settings key; the game's store takes it at the start of the next step. */
    public static native void setBool(String key, boolean value);

    public static native void setInt(String key, int value);

    public static native void setString(String key, String value);

    /** The key's value now, or the default when it is absent or holds another type. */
    public static native boolean getBool(String key, boolean fallback);

    public static native int getInt(String key, int fallback);

    public static native String getString(String key, String fallback);
}
