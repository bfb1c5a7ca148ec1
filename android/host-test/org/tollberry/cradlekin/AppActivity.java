package org.tollberry.cradlekin;

/**
 * The desktop JVM's stand-in for the app's activity: the static methods the game calls on its
 * host, and {@code finish()}, each recording its calls.
 */
public final class AppActivity {
    public static int loadAdCalls;
    public static int showAdCalls;
    public static int lastShowAdKind = -1;

    public int finishCalls;
    /** Runs inside finish(), when the game has ended and its settings are on disk. */
    public Runnable onFinish;

    public static String getUniqueID() {
        return "device-test-1";
    }

    public static void loadAd(int kind) {
        loadAdCalls++;
    }

    public static void showAd(int kind) {
        showAdCalls++;
        lastShowAdKind = kind;
    }

    public static boolean isChartboostAdsReady() {
        return false;
    }

    public void finish() {
        finishCalls++;
        if (onFinish != null) onFinish.run();
    }
}
