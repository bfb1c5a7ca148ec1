package org.tollberry.cradlekin.hosttest;

/** A host activity whose methods fail, as a broken ad network might. */
public final class ThrowingHost {
    public static int showAdCalls;

    private ThrowingHost() {}

    public static String getUniqueID() {
        throw new IllegalStateException("no device id today");
    }

    public static void showAd(int kind) {
        showAdCalls++;
        throw new RuntimeException("ad network down for kind " + kind);
    }

    public static boolean isChartboostAdsReady() {
        throw new RuntimeException("not ready to say");
    }
}
