package org.tollberry.cradlekin.hosttest;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;
import org.tollberry.cradlekin.AppActivity;
import org.tollberry.cradlekin.GameLibrary;

/**
 * Drives libcradlekin.so as a host activity would, on a 2400 x 1080 surface with every asset
 * read through the activity's readAsset (no folder): plays launch, the menu's store links and
 * privacy page, play and the check-up's first five steps with touches, paces a second with
 * tick(), asks for a frame of the surface's size, creates it again for a remade activity, sees the
 * interstitial it reported loaded from a second thread cover the scan, goes to
 * the background and back, presses back, and leaves with "yes" after 10,000 touches from a
 * second thread. The frames it receives must be the desktop host's screenshots of the same play
 * (device-play.script), the sound and addresses the host is asked for those of the desktop
 * trace, and the settings file the one that play leaves.
 *
 * <p>Arguments: the asset folder, a scratch folder, the folder of the desktop host's play.
 * The library ends the process when the game ends, so the verdict is given by a shutdown hook:
 * "device play: passed" and status 0, or the failures and status 1.
 */
public final class DevicePlayTest {
    private static final int SURFACE_WIDTH = 2400;
    private static final int SURFACE_HEIGHT = 1080;
    private static final int WIDTH = 960;
    private static final int HEIGHT = 640;
    private static final double STEP = 1.0 / 30;
    private static final long SIXTIETH = 1_000_000_000L / 60;
    // android.view.KeyEvent's codes: the game takes back and escape as its back key, delete as
    // backspace, which the exit dialog counts as back too.
    private static final int BACK = 4;
    private static final int DELETE = 67;
    private static final int ESCAPE = 111;
    private static final String SETTINGS_FILE = "cradlekin-settings.xml";
    // Where a child's finger goes, in design points (origin bottom left); the surface stretches
    // them 2.5 times across and 1.6875 times down.
    private static final double[] RATE_US = {885, 570};
    private static final double[] MORE_APPS = {75, 570};
    private static final double[] PRIVACY = {790, 40};
    private static final double[] PRIVACY_CROSS = {926.2, 45.63};
    private static final double[] PLAY = {770, 262};
    private static final double[] CHECKUP_BUTTON = {837, 196};
    private static final double[] CUFF = {515, 205};
    private static final double[] CREAM = {561, 162};
    private static final double[] BELLY = {596, 268};
    private static final double[] XRAY = {643, 162};
    private static final double[] SCANNER = {680, 280}; // the x-ray once it stands over the belly
    private static final double[] YES = {350, 215};
    private static final double[] NOWHERE = {300, 600};

    private static final List<String> failures = Collections.synchronizedList(new ArrayList<>());
    private static final ByteBuffer pixels = ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4);
    private static final AppActivity activity = new AppActivity();
    // The activity made anew in the same process, as a turned phone does.
    private static final AppActivity remade = new AppActivity();
    // An activity whose create was refused: it is never told anything.
    private static final AppActivity refused = new AppActivity();
    private static Path reference;
    private static Path settingsFolder;
    private static boolean settingsChecked;
    private static Thread gameThread;
    private static long clock = 1_000_000_000L;

    private DevicePlayTest() {}

    public static void main(String[] args) throws Exception {
        Path assets = Path.of(args[0]);
        Path scratch = Path.of(args[1]);
        reference = Path.of(args[2]);
        settingsFolder = scratch.resolve("shared_prefs");
        gameThread = Thread.currentThread();
        Runtime.getRuntime().addShutdownHook(new Thread(DevicePlayTest::verdict));
        remade.onFinish = DevicePlayTest::checkSettingsFile;
        String writable = scratch.resolve("files").toString();
        String settings = settingsFolder.toString();
        AppActivity.packagedAssets = assets;

        check(!GameLibrary.step(), "a step before create runs nothing");
        check(!GameLibrary.create(activity, WIDTH, 0, null, writable, settings), "a surface of no size is refused");
        check(!GameLibrary.create(activity, Integer.MAX_VALUE, Integer.MAX_VALUE, null, writable, settings),
                "a surface larger than any screen is refused");
        check(GameLibrary.create(activity, SURFACE_WIDTH, SURFACE_HEIGHT, null, writable, settings), "create");
        check(AppActivity.readAssetCalls > 0, "the assets are read through readAsset");
        check(GameLibrary.frameWidth() == WIDTH && GameLibrary.frameHeight() == HEIGHT,
                "the frame has the design size whatever the surface");
        check(!GameLibrary.frame(ByteBuffer.allocate(WIDTH * HEIGHT * 4)), "a heap buffer is refused");
        check(!GameLibrary.frame(ByteBuffer.allocateDirect(16)), "a buffer too small is refused");
        check(!GameLibrary.frame(ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4).asReadOnlyBuffer()),
                "a read-only buffer is refused");

        waitSeconds(5.6);
        expectFrame("menu.png");
        check(AppActivity.showAdCalls > 0 && AppActivity.loadAdCalls > 0, "the menu asked the activity for ads");
        tap(RATE_US);
        tap(MORE_APPS);
        tap(PRIVACY);
        waitSeconds(1);
        expectFrame("privacy.png");
        tap(PRIVACY_CROSS);
        checkWebView();
        waitSeconds(3.5);

        // The host's interstitial is loaded: said from another thread, seen at once by a get and
        // by the game at its next step.
        Thread adNetwork = new Thread(() -> GameLibrary.setInt("interAdLoaded", 1));
        adNetwork.start();
        adNetwork.join();
        check(GameLibrary.getInt("interAdLoaded", 0) == 1, "the host reads back the key it set");
        tap(PLAY);
        check(GameLibrary.getInt("interAdLoaded", 0) == 1, "the game's store holds the host's key");
        check(!GameLibrary.getBool("firstLoad", true), "the host reads a key the game wrote, live");
        waitSeconds(2);
        waitSeconds(2.5);
        expectFrame("checkup-start.png");
        tap(CHECKUP_BUTTON);
        waitSeconds(2.3);
        tap(CUFF);
        tickASecondAndAStall(); // the first 34 steps of the next 10.8 s
        for (int i = 34; i < Math.round(10.8 / STEP); i++) step();
        drag(CREAM, BELLY, 0.5);
        waitSeconds(3);
        checkLargeFrame();
        check(GameLibrary.create(remade, SURFACE_WIDTH, SURFACE_HEIGHT, null, writable, settings),
                "a second create");
        check(!GameLibrary.create(refused, -1, -1, null, writable, settings), "a refused create");
        expectFrame("checkup-cream.png"); // the game went on where it was
        scanUnderTheHostsInterstitial();
        byte[] beforeTheBackground = frame();

        int heldAt = AppActivity.calls.size();
        GameLibrary.pause();
        for (int i = 0; i < 30; i++) check(!GameLibrary.step(), "no step runs in the background");
        check(frame() != null && java.util.Arrays.equals(frame(), beforeTheBackground),
                "nothing moves in the background");
        check(AppActivity.calls.subList(heldAt, AppActivity.calls.size())
                        .equals(List.of("pauseMusic", "pauseAllEffects")),
                "the background holds the music and every effect: " + AppActivity.calls.subList(heldAt,
                        AppActivity.calls.size()));
        GameLibrary.resume();
        int resumedAt = AppActivity.calls.size();
        key(BACK);
        check(AppActivity.calls.size() >= resumedAt + 2
                        && AppActivity.calls.subList(resumedAt, resumedAt + 2)
                                .equals(List.of("resumeAllEffects", "resumeMusic")),
                "the foreground lets the sound go on");
        waitSeconds(1);
        key(ESCAPE);
        waitSeconds(2);
        tap(YES); // the dialog is closed: "yes" is out of reach
        touchesFromAnotherThreadThenYes();
        failures.add("the process went on after \"yes\"");
        System.exit(1);
    }

    /**
     * The check-up's scan reads "interAdLoaded", which the ad network's thread set to 1 before
     * play: its praise covers the game for 1.8 s (the scene's touch gate closed, as the host reads
     * it live), then the wait screen asks the host to load and show its interstitial (kind 2).
     */
    private static void scanUnderTheHostsInterstitial() throws IOException {
        waitSeconds(4);
        drag(XRAY, BELLY, 0.5);
        waitSeconds(4);
        int loadsBefore = AppActivity.loadAdCalls;
        int shownBefore = AppActivity.shownAdKinds.size();
        byte[] scene = frame();
        tap(SCANNER);
        waitSeconds(6.5);
        byte[] cover = expectFrame("checkup-ad.png", false);
        check(scene != null && cover != null && differingShare(scene, cover) > 0.9,
                "the ad cover hides the check-up");
        check(!GameLibrary.getBool("touchState", true), "the ad cover closes the scene's touch gate");
        check(AppActivity.shownAdKinds.size() == shownBefore, "no interstitial is shown while the cover is up");
        waitSeconds(2.4);
        check(GameLibrary.getBool("touchState", false), "the touch gate opens again with the cover gone");
        List<Integer> shown = AppActivity.shownAdKinds.subList(shownBefore, AppActivity.shownAdKinds.size());
        check(AppActivity.loadAdCalls == loadsBefore + 1 && shown.equals(List.of(2)),
                "the scan under a loaded interstitial asks the host to load and show kind 2: "
                        + (AppActivity.loadAdCalls - loadsBefore) + " loads, shown " + shown);
    }

    /** A second of ticks at 60 Hz runs 30 steps; a 2 s stall then catches up by 4, no more. */
    private static void tickASecondAndAStall() {
        long start = GameLibrary.stepCount();
        check(GameLibrary.tick(clock += SIXTIETH), "the first tick runs a step");
        for (int i = 1; i < 60; i++) GameLibrary.tick(clock += SIXTIETH);
        check(GameLibrary.stepCount() - start == 30, "60 ticks a second ran " + (GameLibrary.stepCount() - start)
                + " steps, not 30");
        check(GameLibrary.tick(clock += 2_000_000_000L), "a tick after a stall runs");
        check(GameLibrary.stepCount() - start == 34, "a 2 s stall caught up by "
                + (GameLibrary.stepCount() - start - 30) + " steps, not 4");
    }

    /**
     * 10,000 touches posted from another thread while this one ticks (a finger on an empty
     * spot, moving and lifting), then delete opens the exit dialog: it must arrive after them,
     * whole, for "yes" to end the game a second later.
     */
    private static void touchesFromAnotherThreadThenYes() throws InterruptedException {
        Thread ui = new Thread(() -> {
            GameLibrary.touchDown(9, x(NOWHERE), y(NOWHERE));
            for (int i = 0; i < 9_998; i++) GameLibrary.touchMove(9, x(NOWHERE) + i % 200, y(NOWHERE) + i % 50);
            GameLibrary.touchUp(9, x(NOWHERE), y(NOWHERE));
            GameLibrary.keyUp(DELETE);
        });
        ui.start();
        int ticks = 0;
        while (ui.isAlive()) {
            GameLibrary.tick(clock += SIXTIETH);
            ticks++;
        }
        ui.join();
        GameLibrary.tick(clock += SIXTIETH);
        for (int i = 0; i < 60; i++) GameLibrary.tick(clock += SIXTIETH); // the dialog opens
        check(ticks > 0, "the game thread ticked while the touches came");
        GameLibrary.touchDown(0, x(YES), y(YES));
        GameLibrary.tick(clock += 2 * SIXTIETH); // the game ends in this step, and with it the process
    }

    // --- a finger and a clock, as the desktop host's script has them ------------------------
    private static float x(double[] design) {
        return (float) (design[0] * SURFACE_WIDTH / WIDTH);
    }

    private static float y(double[] design) {
        return (float) ((HEIGHT - design[1]) * SURFACE_HEIGHT / HEIGHT);
    }

    private static void step() {
        if (!GameLibrary.step()) {
            failures.add("a step did not run");
            System.exit(1);
        }
    }

    private static void waitSeconds(double seconds) {
        long steps = Math.round(seconds / STEP);
        for (long i = 0; i < steps; i++) step();
    }

    private static void tap(double[] at) {
        GameLibrary.touchDown(0, x(at), y(at));
        step();
        GameLibrary.touchUp(0, x(at), y(at));
        step();
    }

    private static void drag(double[] from, double[] to, double seconds) {
        GameLibrary.touchDown(0, x(from), y(from));
        step();
        long moves = Math.max(1, Math.round(seconds / STEP));
        double[] at = from;
        for (long i = 1; i <= moves; i++) {
            double f = (double) i / moves;
            at = new double[] {from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f};
            GameLibrary.touchMove(0, x(at), y(at));
            step();
        }
        GameLibrary.touchUp(0, x(to), y(to));
        step();
    }

    private static void key(int code) {
        GameLibrary.keyUp(code);
        step();
    }

    // --- what the host receives ----------------------------------------------------------------
    private static byte[] frame() {
        pixels.clear();
        if (!GameLibrary.frame(pixels)) return null;
        byte[] out = new byte[WIDTH * HEIGHT * 4];
        pixels.get(out);
        return out;
    }

    /** The frame must be the desktop host's screenshot at the same moment, pixel for pixel. */
    private static byte[] expectFrame(String screenshot) throws IOException {
        return expectFrame(screenshot, true);
    }

    /** The same, for a frame that may be all pastel (the ad cover): only not black or grey. */
    private static byte[] expectFrame(String screenshot, boolean colourful) throws IOException {
        byte[] got = frame();
        if (got == null) {
            failures.add("no frame for " + screenshot);
            return null;
        }
        BufferedImage expected = ImageIO.read(reference.resolve(screenshot).toFile());
        if (expected == null || expected.getWidth() != WIDTH || expected.getHeight() != HEIGHT) {
            failures.add("no usable reference " + screenshot);
            return got;
        }
        long differing = 0;
        long colours = 0;
        long tinted = 0;
        for (int row = 0; row < HEIGHT; row++) {
            for (int col = 0; col < WIDTH; col++) {
                int argb = expected.getRGB(col, row);
                int at = (row * WIDTH + col) * 4;
                int r = got[at] & 0xff;
                int g = got[at + 1] & 0xff;
                int b = got[at + 2] & 0xff;
                int distance = Math.abs(r - ((argb >> 16) & 0xff)) + Math.abs(g - ((argb >> 8) & 0xff))
                        + Math.abs(b - (argb & 0xff));
                if (distance > 6) differing++;
                int spread = Math.max(r, Math.max(g, b)) - Math.min(r, Math.min(g, b));
                if (spread > 40) colours++;
                if (spread > 10) tinted++;
            }
        }
        check(differing == 0, screenshot + ": " + differing + " pixels differ from the desktop host's frame");
        if (colourful) {
            check(colours > WIDTH * HEIGHT / 10, screenshot + ": the frame is mostly grey or black");
        } else {
            check(tinted > WIDTH * HEIGHT / 2, screenshot + ": the frame is mostly grey or black");
        }
        return got;
    }

    /** The share of pixels that differ between two frames of the design size. */
    private static double differingShare(byte[] a, byte[] b) {
        long differing = 0;
        for (int at = 0; at < a.length; at += 4) {
            int distance = Math.abs((a[at] & 0xff) - (b[at] & 0xff)) + Math.abs((a[at + 1] & 0xff) - (b[at + 1] & 0xff))
                    + Math.abs((a[at + 2] & 0xff) - (b[at + 2] & 0xff));
            if (distance > 6) differing++;
        }
        return (double) differing / (a.length / 4);
    }

    /** The privacy page over the menu: its address, inside the surface, and gone with its cross. */
    private static void checkWebView() {
        String url = null;
        for (String line : referenceTrace()) {
            Matcher m = Pattern.compile("\"ev\":\"webview\",\"url\":\"([^\"]*)\"").matcher(line);
            if (m.find()) url = m.group(1);
        }
        List<String> shown = new ArrayList<>();
        int hidden = 0;
        for (String call : AppActivity.calls) {
            if (call.startsWith("showWebView ")) shown.add(call);
            if (call.equals("hideWebView")) hidden++;
        }
        check(shown.size() == 1, "one web view shown: " + shown);
        check(hidden == 1, "the cross hid the web view");
        if (shown.isEmpty() || url == null) return;
        String[] parts = shown.get(0).split(" ");
        int left = Integer.parseInt(parts[2]), top = Integer.parseInt(parts[3]);
        int width = Integer.parseInt(parts[4]), height = Integer.parseInt(parts[5]);
        check(parts[1].equals(url), "the web view shows " + url + ", not " + parts[1]);
        check(left >= 0 && top >= 0 && width > 0 && height > 0 && left + width <= SURFACE_WIDTH
                        && top + height <= SURFACE_HEIGHT,
                "the web view lies inside the surface: " + shown.get(0));
        // The page's box: 800 x 400 design points centred at (475.26, 304.47).
        check(Math.abs(left - 188) <= 1 && Math.abs(top - 229) <= 1 && Math.abs(width - 2000) <= 1
                        && Math.abs(height - 675) <= 1,
                "the web view covers the page's box: " + shown.get(0));
    }

    /** With setFrameSize, a frame of the surface's size, then the design size again. */
    private static void checkLargeFrame() {
        check(GameLibrary.setFrameSize(SURFACE_WIDTH, SURFACE_HEIGHT), "a frame of the surface's size");
        check(GameLibrary.frameWidth() == SURFACE_WIDTH && GameLibrary.frameHeight() == SURFACE_HEIGHT,
                "the frame's size is the one asked for");
        check(!GameLibrary.frame(pixels), "the design-size buffer no longer fits");
        ByteBuffer large = ByteBuffer.allocateDirect(SURFACE_WIDTH * SURFACE_HEIGHT * 4);
        check(GameLibrary.frame(large), "the large frame is handed over");
        byte[] small = null;
        check(!GameLibrary.setFrameSize(0, 0), "a frame of no size is refused");
        check(GameLibrary.setFrameSize(WIDTH, HEIGHT), "back to the design size");
        small = frame();
        if (small == null) return;
        // The same picture, only larger: compare at the middle of each design point of a coarse grid.
        long far = 0;
        for (int row = 5; row < HEIGHT; row += 10) {
            for (int col = 5; col < WIDTH; col += 10) {
                int bigAt = ((row * SURFACE_HEIGHT / HEIGHT) * SURFACE_WIDTH + col * SURFACE_WIDTH / WIDTH) * 4;
                int at = (row * WIDTH + col) * 4;
                int distance = 0;
                for (int c = 0; c < 3; c++) distance += Math.abs((large.get(bigAt + c) & 0xff) - (small[at + c] & 0xff));
                if (distance > 60) far++;
            }
        }
        check(far < WIDTH * HEIGHT / 100 / 20, far + " points of the large frame differ from the design-size one");
    }

    private static List<String> referenceTrace() {
        try {
            return Files.readAllLines(reference.resolve("trace.jsonl"), StandardCharsets.UTF_8);
        } catch (IOException e) {
            failures.add("the desktop host's trace cannot be read: " + e);
            return List.of();
        }
    }

    private static String field(String line, String name) {
        Matcher m = Pattern.compile("\"" + name + "\":(\"([^\"]*)\"|[^,}]*)").matcher(line);
        if (!m.find()) return null;
        return m.group(2) != null ? m.group(2) : m.group(1);
    }

    /**
     * What the host was asked to play and open must be what the desktop trace plays and opens for
     * the same play: the same asset in the same order, loops stopped where the game stops them.
     * The host's paths are the packaged ones the search paths find for the game's names.
     */
    private static void checkSoundAndAddresses() {
        List<String> expected = new ArrayList<>();
        Map<String, String> loops = new HashMap<>(); // the game's effect id -> its file, for loops
        for (String line : referenceTrace()) {
            String ev = field(line, "ev");
            String op = field(line, "op");
            if ("music".equals(ev) && "play".equals(op))
                expected.add("playMusic " + field(line, "file") + " " + field(line, "loop"));
            else if ("music".equals(ev) && "stop".equals(op)) expected.add("stopMusic");
            else if ("effect".equals(ev) && "play".equals(op)) {
                expected.add("playEffect " + field(line, "file") + " " + field(line, "loop"));
                if ("true".equals(field(line, "loop"))) loops.put(field(line, "id"), field(line, "file"));
            } else if ("effect".equals(ev) && "stop".equals(op) && loops.containsKey(field(line, "id")))
                expected.add("stopEffect " + loops.remove(field(line, "id")));
            else if ("effect".equals(ev) && "stopAll".equals(op)) expected.add("stopAllEffects");
            else if ("url".equals(ev)) expected.add("openUrl " + field(line, "url"));
        }
        List<String> got = new ArrayList<>();
        Map<String, String> streams = new HashMap<>(); // the host's stream -> the game's file
        Map<String, String> names = new HashMap<>();
        for (String call : AppActivity.calls) {
            String[] parts = call.split(" ");
            switch (parts[0]) {
                case "playMusic":
                    got.add("playMusic " + gameName(parts[1], expected) + " " + parts[2]);
                    break;
                case "playEffect":
                    String name = gameName(parts[1], expected);
                    got.add("playEffect " + name + " " + parts[2]);
                    streams.put(parts[3], name);
                    break;
                case "stopEffect":
                    got.add("stopEffect " + streams.get(parts[1]));
                    break;
                case "stopMusic":
                case "stopAllEffects":
                case "openUrl":
                    got.add(call);
                    break;
                default: // pauses and resumes, and the web view: checked where they happen
            }
        }
        check(expected.contains("playMusic bg.ogg true") && expected.contains("playEffect sounds/clock.mp3 true")
                        && expected.stream().filter(e -> e.startsWith("openUrl ")).count() == 2,
                "the desktop trace has the music, a looping effect and both store links");
        check(got.equals(expected), "the host's sound and addresses differ from the desktop trace:\n"
                + String.join("\n", got) + "\nexpected:\n" + String.join("\n", expected));
        boolean everyPathPackaged = true;
        for (String call : AppActivity.calls)
            if (call.startsWith("play") && call.split(" ")[1].startsWith("/")) everyPathPackaged = false;
        check(everyPathPackaged, "sounds are asked for by their packaged path");
        check(AppActivity.callers.size() == 1 && AppActivity.callers.get(0) == gameThread,
                "the host's methods are called on the game thread only");
    }

    /** The game's name for a packaged path: the expected name that the path ends with. */
    private static String gameName(String path, List<String> expected) {
        for (String line : expected) {
            String[] parts = line.split(" ");
            if (parts.length > 1 && (path.equals(parts[1]) || path.endsWith("/" + parts[1]))) return parts[1];
        }
        return path;
    }

    // --- the end ---------------------------------------------------------------------------------
    private static final Pattern ENTRY = Pattern.compile(
            "    <(boolean|int) name=\"[^\"<>&]+\" value=\"[^\"<>&]*\" />"
                    + "|    <string name=\"[^\"<>&]+\">[^<>]*</string>");

    /** Inside finish(): the game's settings must be on disk, whole and in shared-preferences shape. */
    private static void checkSettingsFile() {
        settingsChecked = true;
        try {
            List<String> lines = Files.readAllLines(settingsFolder.resolve(SETTINGS_FILE), StandardCharsets.UTF_8);
            check(lines.size() > 3, "the settings file has entries");
            check(lines.get(0).equals("<?xml version='1.0' encoding='utf-8' standalone='yes' ?>"),
                    "the settings file's header: " + lines.get(0));
            check(lines.get(1).equals("<map>") && lines.get(lines.size() - 1).equals("</map>"),
                    "the settings file's map");
            for (String line : lines.subList(2, lines.size() - 1))
                check(ENTRY.matcher(line).matches(), "a settings line in shared-preferences shape: " + line);
            List<String> expected = Files.readAllLines(reference.resolve("data").resolve(SETTINGS_FILE));
            check(lines.equals(expected), "the settings file is the one the desktop host's play leaves:\n"
                    + String.join("\n", lines) + "\nexpected:\n" + String.join("\n", expected));
        } catch (IOException e) {
            failures.add("the settings file cannot be read: " + e);
        }
    }

    private static void verdict() {
        checkSoundAndAddresses();
        check(refused.finishCalls == 0, "a refused create's activity is never told to finish");
        check(remade.finishCalls == 1, "finish() called once, not " + remade.finishCalls + " times");
        check(activity.finishCalls == 0, "finish() only for the activity of the last create");
        check(settingsChecked, "the settings file was checked when finish() came");
        if (failures.isEmpty()) {
            System.out.println("device play: passed");
            return;
        }
        for (String failure : failures) System.out.println("FAILED: " + failure);
        System.out.flush();
        Runtime.getRuntime().halt(1);
    }

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }
}
