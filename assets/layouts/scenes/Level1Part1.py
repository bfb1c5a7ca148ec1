"""The mother's check-up: mum stands behind the examination desk, her baby
rocks in the cradle beside her, and the tools come one after another.

The main timeline runs at 30 frames a second. Every tool's pose is a
function of the frame, and the animations lie on the frame axis in the order
the check-up plays them, so whichever animation plays, everything the
earlier steps changed (the blood-pressure kit gone, the tools on the desk,
the lid off the jar, the pills taken) shows as it should. The frames the
check-up pauses at when a tool is grabbed (20, 395, 620, 995, 1270, 1385,
1525) show every tool at its home, unscaled and upright; each hint
animation starts at its tool's pause frame and loops seamlessly.

A grabbed tool is moved by the finger while the timeline is paused; its
drop animation starts with the tool on the centre of the drop zone and ends
with the tool back at its home on the desk (the scanner is the exception: it
stays on the belly through "machineIn" and "baby", where it is tapped, and
goes home in "machineOut"; the pills are swallowed and stay hidden).

The mother ("mommy") and the baby ("boy") are copies of the characters'
own files, so their timelines drive them; this file adds only a round belly
and an open mouth below mum's bones, which her timeline never touches."""
from assetgen.layout import Layout, Timeline, include, node, sprite

FPS = 30

# Where the check-up expects things (design space, y up).
ZONE_BODY = (596, 268)          # "dummy1": cream, scanner and thermometer go here
ZONE_MOUTH = (546, 442)         # "dummy2": the pills and the glass
# The body's drop box covers the upper belly, above the hint: a tool taken at
# its top edge jumps up by half its height and must not reach it at once.
BODY_BOX = (ZONE_BODY[0], ZONE_BODY[1] + 47, 120, 80)
CREAM_HOME = (561, 162)
XRAY_HOME = (643, 162)
METER_HOME = (492, 162)
PILL_HOME = (911, 172)
GLASS_HOME = (718, 132)
LID_HOME = (904, 262)           # the jar's lid, tapped with the hand at (926, 260); whole on screen
JAR_HOME = (904, 185)
BP_BUTTON = (837, 196)          # the start button, tapped with the hand at (845, 184)
CUFF_READY = (515, 205)         # the cuff after "bpIn", tapped with the hand at (525, 194)
XRAY_ON_BELLY = (680, 292)      # the scanner on the belly, tapped with the hand at (680, 280)

# Mum: the menu's character, scaled so that her mouth is on the mouth zone.
MUM_AT, MUM_SCALE = (546, 122.5), 1.6
BABY_AT, BABY_SCALE = (250, 28), 1.35

MACHINE = (872, 168)
NEEDLE = (MACHINE[0] + 37, MACHINE[1] + 2)
READING = (MACHINE[0] - 35, MACHINE[1] - 35)
HOSE = (790, 140)               # where the cuff leaves and re-enters the monitor
CUFF_ON_ARM = (473, 344)
NEEDLE_LOW, NEEDLE_HIGH = -110, 100

SCREEN_IN, SCREEN_OUT = (800, 468), (1130, 468)
METER_TUCKED = (528, 330)       # under mum's near arm, the tip in her armpit
BUBBLE = (390, 405)
BELLY_CREAM = (584, 270)
LID_ON_DESK = (800, 114)
GLASS_AT_MOUTH = (600, 440)
MOUTH_HEART = (580, 470)

TOOLS = ("careem", "xray", "thermometer", "glass")
JAR_PARTS = (("jar", JAR_HOME), ("boxUpper", LID_HOME), ("pil2", PILL_HOME), ("pil1", PILL_HOME))


def character(file, extras):
    """The children of a character's layout, with extra sprites hung below
    its bones: extras maps a bone path to (index or None, sprite)."""
    children = include(file)
    for path, (index, extra) in extras.items():
        parent = None
        for top in children:
            parts = path.split("/")
            if top.name == parts[0]:
                parent = top.find("/".join(parts[1:]))
        if parent is None:
            continue    # the character changed shape; it only misses the extra
        if index is None:
            parent.add(extra)
        else:
            parent.children.insert(min(index(parent), len(parent.children)), extra)
    return children


def after_torso(body):
    names = [c.name for c in body.children]
    return names.index("torso") + 1 if "torso" in names else len(names)


def build():
    mum = character("scenes/MainChar1.csb", {
        "body": (after_torso, sprite("belly", "checkup/belly.png", x=20, y=88, scale=0.85)),
        "body/head": (None, sprite("mouthOpen", "checkup/mouthOpen.png", x=0, y=39.6, scale=0.8, visible=False)),
    })
    root = node("Level1Part1", w=960, h=640, children=[
        sprite("room", "checkup/room.png", x=480, y=320),
        node("boy", x=BABY_AT[0], y=BABY_AT[1], scale=BABY_SCALE, z=1, children=include("scenes/MainChar4.csb")),
        node("mommy", x=MUM_AT[0], y=MUM_AT[1], scale=MUM_SCALE, z=1, children=mum),
        sprite("desk", "checkup/desk.png", x=680, y=75, z=2),
        # The cream as it is rubbed in, with a few twinkles.
        sprite("creamBlob", "checkup/creamBlob.png", x=BELLY_CREAM[0], y=BELLY_CREAM[1], z=3, visible=False),
        sprite("creamShine0", "checkup/shine.png", x=556, y=300, z=3, visible=False),
        sprite("creamShine1", "checkup/shine.png", x=622, y=286, z=3, visible=False),
        sprite("creamShine2", "checkup/shine.png", x=584, y=236, z=3, visible=False),
        # The blood-pressure kit, there from the start.
        sprite("bpMachine", "checkup/bpMachine.png", x=MACHINE[0], y=MACHINE[1], z=3),
        sprite("bpNeedle", "checkup/bpNeedle.png", x=NEEDLE[0], y=NEEDLE[1], ax=0.5, ay=0.1, rot=NEEDLE_LOW, z=4),
        sprite("bpReading", "checkup/bpReading.png", x=READING[0], y=READING[1], z=4, visible=False),
        sprite("btn1", "checkup/bpButton.png", x=BP_BUTTON[0], y=BP_BUTTON[1], z=4),
        sprite("bpItem", "checkup/cuff.png", x=HOSE[0], y=HOSE[1], scale=0.2, z=6, visible=False),
        # The care kit, on the desk once the blood pressure is done.
        sprite("careem", "checkup/cream.png", x=CREAM_HOME[0], y=CREAM_HOME[1], z=5, visible=False),
        sprite("xray", "checkup/probe.png", x=XRAY_HOME[0], y=XRAY_HOME[1], z=5, visible=False),
        sprite("thermometer", "checkup/thermometer.png", x=METER_HOME[0], y=METER_HOME[1], z=5, visible=False),
        sprite("glass", "checkup/glassFull.png", x=GLASS_HOME[0], y=GLASS_HOME[1], z=5, visible=False),
        sprite("jar", "checkup/jar.png", x=JAR_HOME[0], y=JAR_HOME[1], z=5, visible=False),
        sprite("pil2", "checkup/pill2.png", x=PILL_HOME[0], y=PILL_HOME[1], rot=-20, z=6, visible=False),
        sprite("pil1", "checkup/pill1.png", x=PILL_HOME[0], y=PILL_HOME[1], z=6, visible=False),
        sprite("boxUpper", "checkup/jarLid.png", x=LID_HOME[0], y=LID_HOME[1], z=7, visible=False),
        sprite("yumHeart", "checkup/scanHeart.png", x=MOUTH_HEART[0], y=MOUTH_HEART[1], z=8, visible=False),
        sprite("meterBubble", "checkup/meter351.png", x=BUBBLE[0], y=BUBBLE[1], z=8, visible=False),
        sprite("scanScreen", "checkup/scanScreen.png", x=SCREEN_OUT[0], y=SCREEN_OUT[1], z=8, visible=False, children=[
            sprite("scanBaby", "checkup/scanBaby.png", x=120, y=120, scale=0.95, opacity=0, visible=False),
            sprite("scanHeart", "checkup/scanHeart.png", x=196, y=160, visible=False),
        ]),
        # Drop zones: invisible boxes the code tests the dragged tool against.
        node("dummy1", x=BODY_BOX[0], y=BODY_BOX[1], w=BODY_BOX[2], h=BODY_BOX[3], ax=0.5, ay=0.5, z=9),
        node("dummy2", x=ZONE_MOUTH[0], y=ZONE_MOUTH[1], w=120, h=120, ax=0.5, ay=0.5, z=9),
    ])

    tl = Timeline(fps=FPS)
    blood_pressure(tl)
    cream(tl)
    scanner(tl)
    thermometer(tl)
    pills(tl)
    glass(tl)
    return Layout(root, tl)


# ---------------------------------------------------------------- steps 1-2

def blood_pressure(tl):
    # Step 1's button sends the cuff out of the monitor onto mum's lap.
    a = tl.animation("bpIn", start=21, length=39)
    a.track("btn1", "scale", [(0, 1, "inOut"), (4, 0.82, "inOut"), (10, 1)])
    a.show("bpItem", at=4)
    a.track("bpItem", "position", [(4, list(HOSE), "inOut"), (20, [650, 262], "inOut"), (34, list(CUFF_READY))])
    a.track("bpItem", "scale", [(4, 0.2, "inOut"), (30, 1.08, "inOut"), (34, 1)])
    a.track("bpItem", "rotation", [(4, -30, "inOut"), (34, 0)])

    # Step 2: the cuff wraps her arm, pumps up, the needle climbs and falls
    # back, and the reading appears. The clock ticks meanwhile (7 s).
    a = tl.animation("bpCheck", length=209)
    a.track("bpItem", "position", [(0, list(CUFF_READY), "inOut"), (24, list(CUFF_ON_ARM))])
    a.track("bpItem", "rotation", [(0, 0, "inOut"), (24, 12)])
    a.key("bpItem", "scale", 0, 1, "inOut")
    a.breathing("bpItem", amount=0.14, base=0.58, at=24, frames=120, cycles=5)
    a.track("bpNeedle", "rotation", [(0, NEEDLE_LOW, "inOut"), (30, NEEDLE_LOW), (130, NEEDLE_HIGH, "inOut"),
                                     (170, -20, "inOut"), (190, NEEDLE_LOW)])
    a.show("bpReading", at=176)
    a.track("bpReading", "scale", [(176, 0.2, "inOut"), (186, 1.2, "inOut"), (194, 1)])

    # The kit goes back; the care kit comes onto the desk.
    a = tl.animation("bpOut", length=59)
    a.track("bpItem", "position", [(0, list(CUFF_ON_ARM), "inOut"), (18, list(HOSE))])
    a.track("bpItem", "scale", [(0, 0.58, "inOut"), (18, 0.2)])
    a.track("bpItem", "rotation", [(0, 12, "inOut"), (18, -30)])
    a.hide("bpItem", at=19)
    for path, (x, y) in (("bpMachine", MACHINE), ("bpNeedle", NEEDLE), ("bpReading", READING),
                         ("btn1", BP_BUTTON)):
        a.track(path, "position", [(16, [x, y], "inOut"), (40, [x + 340, y])])
        a.hide(path, at=41)
    for i, path in enumerate(TOOLS):
        at = 28 + 6 * i
        a.show(path, at=at)
        a.track(path, "scale", [(at, 0, "inOut"), (at + 8, 1.15, "inOut"), (at + 12, 1)])
    for path, (x, y) in JAR_PARTS:
        a.show(path, at=34)
        a.track(path, "position", [(34, [x + 260, y], "inOut"), (56, [x, y])])


def hint(tl, name, start, path, amount=0.14, wiggle=6):
    """A looping call to the tool where it rests: it swells and rocks."""
    a = tl.animation(name, start=start, length=30)
    a.pulse(path, amount=amount)
    a.swing(path, [0, -wiggle, wiggle, 0])
    return a


# ---------------------------------------------------------------- step 3

def cream(tl):
    hint(tl, "careemBlink", 395, "careem")
    a = tl.animation("careemMove", length=149)
    a.track("careem", "position", [(0, list(ZONE_BODY), "inOut"), (12, [590, 324]), (30, [590, 324], "inOut"),
                                   (44, [556, 318], "inOut"), (58, [620, 312], "inOut"), (72, [560, 318], "inOut"),
                                   (86, [616, 314], "inOut"), (100, [590, 320], "inOut"), (124, list(CREAM_HOME))])
    a.track("careem", "rotation", [(0, 0, "inOut"), (12, 8), (30, 8, "inOut"), (44, -14, "inOut"), (58, 14, "inOut"),
                                   (72, -14, "inOut"), (86, 14, "inOut"), (100, 0)])
    # A squeeze, then upright again.
    a.track("careem", "scale", [(12, [1, 1], "inOut"), (20, [1.15, 0.82], "inOut"), (28, [1, 1])])
    a.show("creamBlob", at=16)
    a.track("creamBlob", "scale", [(16, 0.2, "inOut"), (30, 1), (40, 1, "inOut"), (100, 1.6)])
    a.track("creamBlob", "opacity", [(16, 255), (44, 255, "inOut"), (104, 0)])
    a.hide("creamBlob", at=105)
    for i in range(3):
        shine = f"creamShine{i}"
        at = 92 + 8 * i
        a.show(shine, at=at)
        a.track(shine, "scale", [(at, 0, "inOut"), (at + 10, 1.2, "inOut"), (at + 20, 0.8, "inOut"), (at + 30, 0)])
        a.track(shine, "rotation", [(at, 0), (at + 30, 90)])
        a.hide(shine, at=at + 31)


# ---------------------------------------------------------------- steps 4-5

def scanner(tl):
    hint(tl, "blink", 620, "xray", amount=0.12)
    a = tl.animation("move", length=29)
    a.track("xray", "position", [(0, list(ZONE_BODY), "inOut"), (14, [650, 300], "inOut"), (28, list(XRAY_ON_BELLY))])
    a.track("xray", "rotation", [(0, 0, "inOut"), (28, 40)])

    a = tl.animation("machineIn", length=29)
    a.show("scanScreen", at=0)
    a.track("scanScreen", "position", [(0, list(SCREEN_OUT), "inOut"), (20, [SCREEN_IN[0] - 14, SCREEN_IN[1]], "inOut"),
                                       (29, list(SCREEN_IN))])

    # Step 5: the probe glides over the belly and the baby shows on the screen.
    a = tl.animation("baby", length=164)
    x, y = XRAY_ON_BELLY
    a.track("xray", "position", [(0, [x, y], "inOut"), (30, [x - 8, y + 10], "inOut"), (60, [x + 4, y - 8], "inOut"),
                                 (95, [x - 6, y + 6], "inOut"), (130, [x + 3, y - 4], "inOut"), (164, [x, y])])
    a.track("xray", "rotation", [(0, 40, "inOut"), (30, 34, "inOut"), (60, 45, "inOut"), (95, 36, "inOut"),
                                 (130, 43, "inOut"), (164, 40)])
    a.show("scanScreen/scanBaby", at=0)
    a.track("scanScreen/scanBaby", "opacity", [(0, 0, "inOut"), (40, 255)])
    a.breathing("scanScreen/scanBaby", amount=0.03, base=0.95, at=40, frames=120, cycles=2)
    a.show("scanScreen/scanHeart", at=40)
    a.pulse("scanScreen/scanHeart", amount=0.35, times=8, at=40, frames=120)

    a = tl.animation("machineOut", length=59)
    a.track("scanScreen", "position", [(0, list(SCREEN_IN), "inOut"), (10, [SCREEN_IN[0] - 14, SCREEN_IN[1]], "inOut"),
                                       (34, list(SCREEN_OUT))])
    a.hide("scanScreen", at=35)
    a.hide("scanScreen/scanBaby", at=35)
    a.hide("scanScreen/scanHeart", at=35)
    a.key("scanScreen/scanBaby", "opacity", 35, 0)
    a.track("xray", "position", [(0, list(XRAY_ON_BELLY), "inOut"), (14, [700, 250], "inOut"), (36, list(XRAY_HOME))])
    a.track("xray", "rotation", [(0, 40, "inOut"), (30, 0)])


# ---------------------------------------------------------------- steps 6-7

def thermometer(tl):
    hint(tl, "meterBlink", 995, "thermometer")
    a = tl.animation("meterMove", length=29)
    a.track("thermometer", "position", [(0, list(ZONE_BODY), "inOut"), (16, [540, 350], "inOut"), (29, list(METER_TUCKED))])
    a.track("thermometer", "rotation", [(0, 0, "inOut"), (29, -35)])

    # The reading counts up to a healthy 36.6, then the thermometer goes home.
    a = tl.animation("meter", length=104)
    a.show("meterBubble", at=0)
    a.track("meterBubble", "scale", [(0, 0, "inOut"), (10, 1.15, "inOut"), (16, 1)])
    a.texture("meterBubble", "checkup/meter351.png", at=0)
    a.texture("meterBubble", "checkup/meter360.png", at=24)
    a.texture("meterBubble", "checkup/meter366.png", at=48)
    a.pulse("meterBubble", amount=0.12, at=48, frames=14)
    a.track("meterBubble", "opacity", [(80, 255), (96, 0)])
    a.hide("meterBubble", at=97)
    a.track("thermometer", "position", [(78, list(METER_TUCKED), "inOut"), (102, list(METER_HOME))])
    a.track("thermometer", "rotation", [(78, -35, "inOut"), (102, 0)])

    # Step 7: the lid unscrews, lifts off and is put down on the desk.
    a = tl.animation("capOut", length=44)
    x, y = LID_HOME
    a.track("boxUpper", "rotation", [(0, 0, "inOut"), (5, -10, "inOut"), (10, 10, "inOut"), (15, -6, "inOut"),
                                     (30, -20, "inOut"), (44, 0)])
    a.track("boxUpper", "position", [(0, [x, y], "inOut"), (15, [x + 4, y + 30], "inOut"), (30, [850, 220], "inOut"),
                                     (44, list(LID_ON_DESK))])
    a.track("boxUpper", "scale", [(0, 1, "inOut"), (44, 0.8)])


# ---------------------------------------------------------------- steps 8-10

MOUTH_OPEN = "mommy/body/head/mouthOpen"


def yum(a, at):
    """Mum's happy little heart after a pill or a sip."""
    a.show("yumHeart", at=at)
    a.track("yumHeart", "position", [(at, list(MOUTH_HEART)), (at + 14, [MOUTH_HEART[0] + 14, MOUTH_HEART[1] + 60])])
    a.track("yumHeart", "scale", [(at, 0.4, "inOut"), (at + 6, 1.3), (at + 14, 1)])
    a.track("yumHeart", "opacity", [(at, 255), (at + 8, 255), (at + 14, 0)])
    a.hide("yumHeart", at=at + 14)


def swallow(tl, name, path, rot):
    a = tl.animation(name, length=44)
    x, y = ZONE_MOUTH
    a.track(path, "position", [(0, [x, y], "inOut"), (10, [x + 6, y + 14], "inOut"), (24, [x, y - 2])])
    a.track(path, "scale", [(0, 1, "inOut"), (10, 1.1, "inOut"), (24, 0.25)])
    a.track(path, "rotation", [(0, rot, "inOut"), (24, 0)])
    a.track(path, "opacity", [(14, 255), (26, 0)])
    a.hide(path, at=27)
    a.show(MOUTH_OPEN, at=4)
    a.hide(MOUTH_OPEN, at=30)
    yum(a, 28)


def pills(tl):
    hint(tl, "pil1", 1270, "pil1", amount=0.25, wiggle=10)
    swallow(tl, "pilMove1", "pil1", 0)
    a = tl.animation("pil2", start=1385, length=30)
    a.pulse("pil2", amount=0.25)
    a.swing("pil2", [-20, -30, -10, -20])
    swallow(tl, "pilMove2", "pil2", -20)


def glass(tl):
    hint(tl, "glassblink", 1525, "glass", amount=0.12)
    a = tl.animation("glassMove", length=119)
    a.track("glass", "position", [(0, list(ZONE_MOUTH), "inOut"), (16, list(GLASS_AT_MOUTH)), (94, list(GLASS_AT_MOUTH), "inOut"),
                                  (118, list(GLASS_HOME))])
    a.track("glass", "rotation", [(0, 0, "inOut"), (16, -40, "inOut"), (34, -50, "inOut"), (52, -44, "inOut"),
                                  (70, -56, "inOut"), (88, -48, "inOut"), (100, 0)])
    a.texture("glass", "checkup/glassFull.png", at=0)
    a.texture("glass", "checkup/glassHalf.png", at=46)
    a.texture("glass", "checkup/glassEmpty.png", at=82)
    a.show(MOUTH_OPEN, at=14)
    a.hide(MOUTH_OPEN, at=92)
    yum(a, 96)
