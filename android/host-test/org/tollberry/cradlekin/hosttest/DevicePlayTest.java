package org.tollberry.cradlekin.hosttest;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;
import org.tollberry.cradlekin.AppActivity;
import org.tollberry.cradlekin.GameLibrary;

/**
 * Drives libcradlekin.so as a host activity's game thread would: creates it at 960 x 640, plays
 * launch, the menu, play and the check-up's first three steps with touches, creates it again for
 * a remade activity, goes to the background and back, presses back, and leaves with "yes". The frames it receives must be the
 * desktop host's screenshots of the same play (device-play.script), and the settings file the
 * one that play leaves.
 *
 * <p>Arguments: the asset folder, a scratch folder, the folder of the desktop host's play.
 * The library ends the process when the game ends, so the verdict is given by a shutdown hook:
 * "device play: passed" and status 0, or the failures and status 1.
 */
public final class DevicePlayTest {
    private static final int WIDTH = 960;
    private static final int HEIGHT = 640;
    private static final double STEP = 1.0 / 30;
    // android.view.KeyEvent's codes: the game takes back and escape as its back key, delete as
    // backspace, which the exit dialog counts as back too.
    private static final int BACK = 4;
    private static final int DELETE = 67;
    private static final int ESCAPE = 111;
    private static final String SETTINGS_FILE = "cradlekin-settings.xml";
    // Where a child's finger goes, in design points (origin bottom left): at 960 x 640 one design
    // point is one pixel, only y is turned over.
    private static final double[] PLAY = {770, 262};
    private static final double[] CHECKUP_BUTTON = {837, 196};
    private static final double[] CUFF = {515, 205};
    private static final double[] CREAM = {561, 162};
    private static final double[] BELLY = {596, 268};
    private static final double[] YES = {350, 215};

    private static final List<String> failures = new ArrayList<>();
    private static final ByteBuffer pixels = ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4);
    private static final AppActivity activity = new AppActivity();
    // The activity made anew in the same process, as a turned phone does.
    private static final AppActivity remade = new AppActivity();
    private static Path reference;
    private static Path settingsFolder;
    private static boolean settingsChecked;

    private DevicePlayTest() {}

    public static void main(String[] args) throws Exception {
        Path assets = Path.of(args[0]);
        Path scratch = Path.of(args[1]);
        reference = Path.of(args[2]);
        settingsFolder = scratch.resolve("shared_prefs");
        Runtime.getRuntime().addShutdownHook(new Thread(DevicePlayTest::verdict));
        remade.onFinish = DevicePlayTest::checkSettingsFile;
        String writable = scratch.resolve("files").toString();

        check(!GameLibrary.step(), "a step before create runs nothing");
        check(!GameLibrary.create(activity, WIDTH, 0, assets.toString(), writable, settingsFolder.toString()),
                "a surface of no size is refused");
        check(!GameLibrary.create(activity, Integer.MAX_VALUE, Integer.MAX_VALUE, assets.toString(), writable,
                        settingsFolder.toString()),
                "a surface larger than any screen is refused");
        check(GameLibrary.create(activity, WIDTH, HEIGHT, assets.toString(), writable, settingsFolder.toString()),
                "create");
        check(!GameLibrary.frame(ByteBuffer.allocate(WIDTH * HEIGHT * 4)), "a heap buffer is refused");
        check(!GameLibrary.frame(ByteBuffer.allocateDirect(16)), "a buffer too small is refused");

        waitSeconds(5.6);
        expectFrame("menu.png");
        check(AppActivity.showAdCalls > 0 && AppActivity.loadAdCalls > 0, "the menu asked the activity for ads");
        tap(PLAY);
        waitSeconds(2);
        waitSeconds(2.5);
        expectFrame("checkup-start.png");
        tap(CHECKUP_BUTTON);
        waitSeconds(2.3);
        tap(CUFF);
        waitSeconds(10.8);
        drag(CREAM, BELLY, 0.5);
        waitSeconds(3);
        check(GameLibrary.create(remade, WIDTH, HEIGHT, assets.toString(), writable, settingsFolder.toString()),
                "a second create");
        byte[] beforeTheBackground = expectFrame("checkup-cream.png"); // the game went on where it was

        GameLibrary.pause();
        for (int i = 0; i < 30; i++) check(!GameLibrary.step(), "no step runs in the background");
        check(frame() != null && java.util.Arrays.equals(frame(), beforeTheBackground),
                "nothing moves in the background");
        GameLibrary.resume();

        key(BACK);
        waitSeconds(1);
        key(ESCAPE);
        waitSeconds(2);
        tap(YES); // the dialog is closed: "yes" is out of reach
        key(DELETE);
        waitSeconds(1);
        GameLibrary.touchDown(0, x(YES), y(YES));
        GameLibrary.step(); // the game ends in this step, and with it the process
        failures.add("the process went on after \"yes\"");
        System.exit(1);
    }

    // --- a finger and a clock, as the desktop host's script has them ------------------------
    private static float x(double[] design) {
        return (float) design[0];
    }

    private static float y(double[] design) {
        return (float) (HEIGHT - design[1]);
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
        long colourful = 0;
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
                if (Math.max(r, Math.max(g, b)) - Math.min(r, Math.min(g, b)) > 40) colourful++;
            }
        }
        check(differing == 0, screenshot + ": " + differing + " pixels differ from the desktop host's frame");
        check(colourful > WIDTH * HEIGHT / 10, screenshot + ": the frame is mostly grey or black");
        return got;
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
