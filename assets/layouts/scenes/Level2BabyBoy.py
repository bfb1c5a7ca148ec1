"""The room cleaning's boy: the twins' sitting skeleton with his head, dirty from play."""
from _cleaning import baby


def build():
    return baby("Level2BabyBoy", "diaper/boyHead.png")
