package org.tollberry.cradlekin;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The desktop JVM's stand-in for the app's activity: every static method the library calls on
 * its host, and {@code finish()}, each recording its calls. Sound, addresses and the web view are
 * written down in {@link #calls} as "method argument..." in the order they came; assets are read
 * from the folder {@link #packagedAssets} as a package's would be.
 */
public final class AppActivity {
    public static int loadAdCalls;
    public static int showAdCalls;
    public static int lastShowAdKind = -1;
    public static final List<Integer> shownAdKinds = Collections.synchronizedList(new ArrayList<>());

    /** Where readAsset finds the package's assets; null: it has none. */
    public static Path packagedAssets;
    public static int readAssetCalls;
    /** Sound, addresses and web views, in order. */
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    /** The threads the host methods were called on. */
    public static final List<Thread> callers = Collections.synchronizedList(new ArrayList<>());
    private static int nextStream = 1;

    public int finishCalls;
    /** Runs inside finish(), when the game has ended and its settings are on disk. */
    public Runnable onFinish;

    private static void record(String call) {
        calls.add(call);
        Thread current = Thread.currentThread();
        if (!callers.contains(current)) callers.add(current);
    }

    public static String getUniqueID() {
        return "device-test-1";
    }

    public static void loadAd(int kind) {
        loadAdCalls++;
    }

    public static void showAd(int kind) {
        showAdCalls++;
        lastShowAdKind = kind;
        shownAdKinds.add(kind);
    }

    public static boolean isChartboostAdsReady() {
        return false;
    }

    public static void playMusic(String path, boolean loop) {
        record("playMusic " + path + " " + loop);
    }

    public static void stopMusic() {
        record("stopMusic");
    }

    public static void pauseMusic() {
        record("pauseMusic");
    }

    public static void resumeMusic() {
        record("resumeMusic");
    }

    public static int playEffect(String path, boolean loop) {
        int stream = nextStream++;
        record("playEffect " + path + " " + loop + " #" + stream);
        return stream;
    }

    public static void stopEffect(int stream) {
        record("stopEffect #" + stream);
    }

    public static void stopAllEffects() {
        record("stopAllEffects");
    }

    public static void pauseAllEffects() {
        record("pauseAllEffects");
    }

    public static void resumeAllEffects() {
        record("resumeAllEffects");
    }

    public static boolean openUrl(String url) {
        record("openUrl " + url);
        return true;
    }

    public static void showWebView(String url, int x, int y, int width, int height) {
        record("showWebView " + url + " " + x + " " + y + " " + width + " " + height);
    }

    public static void hideWebView() {
        record("hideWebView");
    }

    public static byte[] readAsset(String path) {
        readAssetCalls++;
        if (!callers.contains(Thread.currentThread())) callers.add(Thread.currentThread());
        if (packagedAssets == null || path.startsWith("/") || path.contains("..")) return null;
        Path file = packagedAssets.resolve(path);
        if (!Files.isRegularFile(file)) return null;
        try {
            return Files.readAllBytes(file);
        } catch (IOException e) {
            return null;
        }
    }

    public void finish() {
        finishCalls++;
        if (onFinish != null) onFinish.run();
    }
}
