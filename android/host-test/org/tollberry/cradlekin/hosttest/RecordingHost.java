package org.tollberry.cradlekin.hosttest;

/** A host activity stand-in whose static methods record how they were called. */
public final class RecordingHost {
    public static String uniqueId = "jvm-host-7";
    public static boolean adReady = true;

    public static int uniqueIdCalls;
    public static int loadAdCalls;
    public static int lastLoadAdKind = -1;
    public static int showAdCalls;
    public static int lastShowAdKind = -1;
    public static int readyCalls;

    private RecordingHost() {}

    public static String getUniqueID() {
        uniqueIdCalls++;
        return uniqueId;
    }

    public static void loadAd(int kind) {
        loadAdCalls++;
        lastLoadAdKind = kind;
    }

    public static void showAd(int kind) {
        showAdCalls++;
        lastShowAdKind = kind;
    }

    public static boolean isChartboostAdsReady() {
        readyCalls++;
        return adReady;
    }

    public static void reset() {
        uniqueId = "jvm-host-7";
        adReady = true;
        uniqueIdCalls = loadAdCalls = showAdCalls = readyCalls = 0;
        lastLoadAdKind = lastShowAdKind = -1;
    }
}
